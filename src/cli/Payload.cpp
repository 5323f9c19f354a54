#include "cli/Payload.h"

#include "platform/Error.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace notaline::cli {

namespace {

std::string ReadAll(std::FILE* stream)
{
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, count);
    if (std::ferror(stream))
        throw StreamReadError();
    return bytes;
}

}  // namespace

std::string ReadPayload(const std::string& path)
{
    if (path == "-")
        return ReadAll(stdin);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw CannotOpenFile(path, errno);
    return ReadAll(file.get());
}

}  // namespace notaline::cli
