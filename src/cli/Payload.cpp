// SPDX-License-Identifier: MIT
#include "cli/Payload.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdint>

namespace notaline::cli {

namespace {

// A read that failed, naming the file, or standard input, and the system's
// reason: a folder given as the file ends here ("Is a directory").
Error CannotRead(const std::string& path, const Error& failure)
{
    const std::string what = path == "-" ? "standard input" : "file \"" + AbsolutePath(path) + "\"";
    return Error("Cannot read " + what + ". " + SystemReason(failure.Code() != 0 ? failure.Code() : EIO));
}

}  // namespace

std::string ReadPayload(const std::string& path, std::size_t limit)
{
    if (path == "-") {
        try {
            return ReadStandardInput(limit);
        } catch (const Error& e) {
            throw CannotRead(path, e);
        }
    }
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    if (!file.valid())
        throw CannotOpenFile(path, errno);
    try {
        return file.ReadToEnd(limit);
    } catch (const Error& e) {
        throw CannotRead(path, e);
    }
}

}  // namespace notaline::cli
