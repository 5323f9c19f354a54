// SPDX-License-Identifier: MIT
#include "formats/JpegName.h"

#include "platform/AsciiCase.h"
#include "platform/Error.h"

#include <algorithm>

namespace notaline {

namespace {

// The names a JPEG goes by, lower case, with their dot.
constexpr std::string_view JpegExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif"};

std::string_view ThisFileName()
{
    const std::string_view path = __FILE__;
    return path.substr(path.rfind('/') + 1);
}

// The name failure names the source file and the line of the check, the way
// a failed assertion does.
[[noreturn]] void ThrowNotJpegName(int line)
{
    throw Error(ErrorKind::NotJpegName, {}, 0, std::string(ThisFileName()) + ", line " + std::to_string(line));
}

}  // namespace

bool IsJpegFileName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;  // no extension, or the last "." lies in a folder's name
    const std::string_view extension = name.substr(dot);
    return std::ranges::any_of(JpegExtensions,
                               [extension](std::string_view jpeg) { return EqualIgnoringAsciiCase(extension, jpeg); });
}

void RequireJpegFileName(const std::string& fileName)
{
    if (!IsJpegFileName(fileName))
        ThrowNotJpegName(__LINE__);
}

void RequireCommentFits(std::string_view payload)
{
    if (payload.size() > MaxCommentPayload)
        throw Error(ErrorKind::CommentTooLong, {}, 0);
}

}  // namespace notaline
