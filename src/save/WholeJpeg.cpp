// SPDX-License-Identifier: MIT
#include "save/WholeJpeg.h"

#include "platform/Error.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace notaline {
namespace {

// The block a power cut loses whole: the page the kernel writes.
constexpr std::size_t DiskBlock = 4096;

// A last block shorter than this is not judged by its zeros: a few zero
// bytes at the end of a file are no sign of a lost write.
constexpr std::size_t ShortestJudgedTail = 64;

bool ReadWhole(const FileDescriptor& file, std::string& bytes)
{
    struct stat status {};
    if (!file.Status(status) || !S_ISREG(status.st_mode))
        return false;
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t read = file.ReadAt({bytes.data() + done, bytes.size() - done}, done);
        if (read == 0)
            return false;
        done += read;
    }
    return true;
}

bool HoldsAZeroBlock(std::string_view bytes)
{
    for (std::size_t offset = 0; offset < bytes.size(); offset += DiskBlock) {
        const std::string_view block = bytes.substr(offset, DiskBlock);
        if (block.size() >= ShortestJudgedTail && block.find_first_not_of('\0') == std::string_view::npos)
            return true;
    }
    return false;
}

// Whether the segments from the start-of-image marker on chain up to the
// start of the picture data, and an end-of-image marker follows it.
bool ChainsToTheEnd(std::string_view bytes)
{
    constexpr char Marker = '\xFF';
    if (bytes.size() < 4 || bytes[0] != Marker || bytes[1] != '\xD8')
        return false;
    std::size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != Marker)
            return false;
        const auto kind = static_cast<unsigned char>(bytes[at + 1]);
        if (kind == 0xFF) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (kind == 0xD9)
            return true;
        if (kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size())
            return false;
        const std::size_t length =
            (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        if (length < 2 || at + 2 + length > bytes.size())
            return false;
        at += 2 + length;
        if (kind == 0xDA)
            return bytes.find("\xFF\xD9", at) != std::string_view::npos;
    }
    return false;
}

}  // namespace

bool IsWholeJpeg(const FileDescriptor& file)
{
    std::string bytes;
    try {
        if (!ReadWhole(file, bytes))
            return false;
    } catch (const Error&) {
        return false;  // a file that cannot be read is not sure to be whole
    }
    return ChainsToTheEnd(bytes) && !HoldsAZeroBlock(bytes);
}

}  // namespace notaline
