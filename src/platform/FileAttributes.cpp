#include "platform/FileAttributes.h"

#include <system_error>

namespace notaline {

namespace fs = std::filesystem;

namespace {

constexpr FileAttr AnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class SystemAttributes final : public FileAttributes {
public:
    std::optional<FileAttr> FileGetAttr(const std::string& path) override
    {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec)
            return std::nullopt;
        return status.permissions() & fs::perms::mask;
    }

    int FileSetAttr(const std::string& path, FileAttr attributes) override
    {
        std::error_code ec;
        fs::permissions(path, attributes & fs::perms::mask, fs::perm_options::replace, ec);
        return ec.value();
    }
};

}  // namespace

bool IsReadOnly(FileAttr attributes)
{
    return (attributes & AnyWrite) == fs::perms::none;
}

FileAttr WithReadOnly(FileAttr attributes, bool readOnly)
{
    if (readOnly)
        return attributes & ~AnyWrite;
    if (IsReadOnly(attributes))
        return attributes | fs::perms::owner_write;
    return attributes;
}

FileAttributes& SystemFileAttributes()
{
    static SystemAttributes attributes;
    return attributes;
}

}  // namespace notaline
