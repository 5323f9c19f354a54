// SPDX-License-Identifier: MIT
#include "formats/Container.h"

#include "formats/HeifContainer.h"
#include "formats/JpegContainer.h"
#include "formats/PngContainer.h"
#include "formats/TiffContainer.h"
#include "formats/WebpContainer.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace notaline {
namespace {

// How many of the data's first bytes each format is recognised by, at most.
constexpr std::size_t HeadSize = 64;

struct KnownFormat {
    PhotoFormat Format;
    bool (*Recognises)(std::string_view head);  // from the data's first bytes, up to HeadSize
    std::unique_ptr<Container> (*Open)(FileBytes& bytes);
};

// Every format the program reads and writes, asked in this order.
constexpr KnownFormat KnownFormats[] = {
    {PhotoFormat::Jpeg, IsJpegHead, OpenJpegContainer}, {PhotoFormat::Png, IsPngHead, OpenPngContainer},
    {PhotoFormat::WebP, IsWebpHead, OpenWebpContainer}, {PhotoFormat::Tiff, IsTiffHead, OpenTiffContainer},
    {PhotoFormat::Heif, IsHeifHead, OpenHeifContainer},
};

const KnownFormat* FormatOfHead(FileBytes& bytes)
{
    bytes.Seek(0);
    const std::string head = bytes.Read(static_cast<std::size_t>(std::min<std::uint64_t>(HeadSize, bytes.Size())));
    const auto found =
        std::ranges::find_if(KnownFormats, [&](const KnownFormat& format) { return format.Recognises(head); });
    return found == std::end(KnownFormats) ? nullptr : found;
}

}  // namespace

std::optional<PhotoFormat> FormatOfContent(FileBytes& bytes)
{
    const KnownFormat* format = FormatOfHead(bytes);
    return format ? std::optional(format->Format) : std::nullopt;
}

std::unique_ptr<Container> OpenContainer(FileBytes& bytes)
{
    const KnownFormat* format = FormatOfHead(bytes);
    if (format == nullptr)
        return nullptr;
    bytes.Seek(0);
    return format->Open(bytes);
}

}  // namespace notaline
