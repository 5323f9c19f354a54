#include "cli/Payload.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>

namespace notaline::cli {

std::string ReadPayload(const std::string& path)
{
    if (path == "-")
        return ReadStandardInput();
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    if (!file.valid())
        throw CannotOpenFile(path, errno);
    return file.ReadToEnd();
}

}  // namespace notaline::cli
