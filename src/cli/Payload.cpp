#include "cli/Payload.h"

#include "platform/Error.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace notaline::cli {

namespace {

// What a failed read names: the file, or standard input.
Error CannotRead(const std::string& path, int errnum)
{
    const std::string what = path == "-" ? "standard input" : "file \"" + AbsolutePath(path) + "\"";
    return Error("Cannot read " + what + ". " + SystemReason(errnum));
}

std::string ReadAll(std::FILE* stream, const std::string& path)
{
    // A folder opens, and only its read fails; it is named as what it is.
    struct stat status {};
    if (::fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode))
        throw CannotRead(path, EISDIR);
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    errno = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, count);
    if (std::ferror(stream))
        throw CannotRead(path, errno != 0 ? errno : EIO);
    return bytes;
}

}  // namespace

std::string ReadPayload(const std::string& path)
{
    if (path == "-")
        return ReadAll(stdin, path);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw CannotOpenFile(path, errno);
    return ReadAll(file.get(), path);
}

}  // namespace notaline::cli
