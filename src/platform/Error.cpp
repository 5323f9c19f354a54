// SPDX-License-Identifier: MIT
#include "platform/Error.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace notaline {

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

std::string SystemReason(int errnum)
{
    std::string reason = std::strerror(errnum);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()))
        reason.pop_back();
    return reason;
}

Error CannotOpenFile(const std::string& path, int errnum)
{
    return Error("Cannot open file \"" + AbsolutePath(path) + "\". " + SystemReason(errnum), errnum);
}

Error CannotCreateFile(const std::string& path, int errnum)
{
    return Error("Cannot create file \"" + AbsolutePath(path) + "\". " + SystemReason(errnum), errnum);
}

Error CannotOpenFile(const std::string& path, const std::string& reason, int errnum)
{
    return Error("Cannot open file \"" + AbsolutePath(path) + "\". " + reason, errnum);
}

Error CannotCreateFile(const std::string& path, const std::string& reason)
{
    return Error("Cannot create file \"" + AbsolutePath(path) + "\". " + reason);
}

Error CannotRemoveFile(const std::string& path, int errnum)
{
    return Error("Cannot remove file \"" + AbsolutePath(path) + "\". " + SystemReason(errnum), errnum);
}

Error CannotOpenFolder(const std::string& path, int errnum)
{
    return Error("Cannot open folder \"" + AbsolutePath(path) + "\". " + SystemReason(errnum), errnum);
}

Error CannotOpenFolder(const std::string& path, const std::string& reason)
{
    return Error("Cannot open folder \"" + AbsolutePath(path) + "\". " + reason);
}

Error StreamReadError(int errnum)
{
    return Error("Stream read error", errnum);
}

Error StreamWriteError(int errnum)
{
    return Error("Stream write error", errnum);
}

}  // namespace notaline
