#include "platform/CopyFile.h"

#include <filesystem>

namespace notaline {

namespace fs = std::filesystem;

std::error_code CopyFile(const std::string& source, const std::string& target)
{
    std::error_code ec;
    // Without overwrite_existing, copy_file refuses a target that exists.
    fs::copy_file(source, target, fs::copy_options::none, ec);
    if (ec)
        return ec;
    const fs::file_time_type modified = fs::last_write_time(source, ec);
    if (!ec)
        fs::last_write_time(target, modified, ec);
    return ec;
}

}  // namespace notaline
