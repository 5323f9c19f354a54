// SPDX-License-Identifier: MIT
#include "cli/Payload.h"

#include "platform/Error.h"

#include <algorithm>
#include <cerrno>

namespace notaline::cli {

namespace {

// A read that failed, naming the file, or standard input, and the system's
// reason: a folder given as the file ends here ("Is a directory").
Error CannotRead(const std::string& path, int code)
{
    const std::string what = path == "-" ? "standard input" : "file \"" + AbsolutePath(path) + "\"";
    return Error("Cannot read " + what + ". " + SystemReason(code != 0 ? code : EIO));
}

}  // namespace

PayloadStream::PayloadStream(const std::string& path)
    : path_(path), file_(path == "-" ? DuplicateStandardInput() : FileDescriptor::OpenForReading(path))
{
    if (!file_.valid())
        throw path == "-" ? CannotRead(path, errno) : CannotOpenFile(path, errno);
}

std::size_t PayloadStream::Read(std::span<char> block)
{
    try {
        return file_.ReadSome(block);
    } catch (const Error& e) {
        throw CannotRead(path_, e.Code());
    }
}

std::string ReadPayload(const std::string& path, std::size_t limit)
{
    PayloadStream stream(path);
    std::string bytes;
    char block[1 << 16];
    while (bytes.size() < limit) {
        const std::size_t count = stream.Read({block, std::min(sizeof block, limit - bytes.size())});
        if (count == 0)
            break;
        bytes.append(block, count);
    }
    return bytes;
}

}  // namespace notaline::cli
