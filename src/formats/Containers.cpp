// SPDX-License-Identifier: MIT
#include "formats/Container.h"

#include "formats/JpegContainer.h"
#include "formats/PngContainer.h"
#include "formats/WebpContainer.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace notaline {
namespace {

// How many of the data's first bytes each format is recognised by, at most.
constexpr std::size_t HeadSize = 64;

struct KnownFormat {
    bool (*Recognises)(std::string_view head);  // from the data's first bytes, up to HeadSize
    std::unique_ptr<Container> (*Open)(FileBytes& bytes);
};

// Every format the program reads and writes, asked in this order.
constexpr KnownFormat KnownFormats[] = {
    {IsJpegHead, OpenJpegContainer},
    {IsPngHead, OpenPngContainer},
    {IsWebpHead, OpenWebpContainer},
};

}  // namespace

std::unique_ptr<Container> OpenContainer(FileBytes& bytes)
{
    bytes.Seek(0);
    const std::string head = bytes.Read(static_cast<std::size_t>(std::min<std::uint64_t>(HeadSize, bytes.Size())));
    for (const KnownFormat& format : KnownFormats) {
        if (format.Recognises(head)) {
            bytes.Seek(0);
            return format.Open(bytes);
        }
    }
    return nullptr;
}

}  // namespace notaline
