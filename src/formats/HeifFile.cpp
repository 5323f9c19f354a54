// SPDX-License-Identifier: MIT
#include "formats/HeifFile.h"

#include "formats/IsobmffError.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <array>

namespace notaline {
namespace {

constexpr std::uint32_t Ftyp = FourCc("ftyp");
constexpr std::uint32_t Meta = FourCc("meta");
// The most a meta box or a metadata item may take in memory: far more than
// any camera writes, and a bound for a damaged length.
constexpr std::uint64_t LargestRead = 64 * 1024 * 1024;

// The brands of the still-image and image-sequence files of HEIF (HEVC and
// AV1 alike) and MIAF.
constexpr std::array<std::uint32_t, 13> HeifBrands = {
    FourCc("mif1"), FourCc("mif2"), FourCc("msf1"), FourCc("miaf"), FourCc("heic"), FourCc("heix"), FourCc("heim"),
    FourCc("heis"), FourCc("hevc"), FourCc("hevx"), FourCc("avif"), FourCc("avis"), FourCc("avio")};

std::string ReadExactly(const ReadBytesAt& read, std::uint64_t offset, std::uint64_t count)
{
    if (count > LargestRead)
        throw IsobmffError(IsobmffFault::UnsupportedLayout);
    std::string bytes = read(offset, static_cast<std::size_t>(count));
    if (bytes.size() != count)
        throw StreamReadError();
    return bytes;
}

// The top-level boxes up to the end of the file, or up to bytes that are no
// whole box: a caption read takes what lies ahead of them.
std::vector<Box> TopLevelBoxes(const ReadBytesAt& read, std::uint64_t size)
{
    std::vector<Box> boxes;
    for (std::uint64_t at = 0; at < size;) {
        try {
            boxes.push_back(DecodeBoxHeader(read(at, LargestBoxHeader), at, size));
        } catch (const IsobmffError&) {
            break;
        }
        at = boxes.back().End;
    }
    return boxes;
}

const Box& TheMetaBox(const std::vector<Box>& boxes)
{
    const Box* meta = nullptr;
    for (const Box& box : boxes) {
        if (box.Type != Meta)
            continue;
        if (meta)
            throw IsobmffError(IsobmffFault::SecondBox);
        meta = &box;
    }
    if (!meta)
        throw IsobmffError(IsobmffFault::NotHeif);
    return *meta;
}

// The items that `id` describes: those its cdsc references point at.
std::vector<std::uint32_t> DescribedBy(const HeifMeta& meta, std::uint32_t id)
{
    std::vector<std::uint32_t> described;
    if (meta.References)
        for (const ItemReference& reference : meta.References->References)
            if (reference.Type == FourCc("cdsc") && reference.From == id)
                described.insert(described.end(), reference.To.begin(), reference.To.end());
    return described;
}

// The photo's item of the type: the one that describes the primary item,
// else the first that describes no item in particular. One that describes
// other items only (a gain map's, a depth map's) is theirs, never the
// photo's.
std::optional<std::uint32_t> MetadataItemOf(const HeifMeta& meta, bool (*isOfType)(const ItemInfo&))
{
    std::optional<std::uint32_t> unattached;
    for (const ItemInfo& info : meta.Infos.Items) {
        if (!isOfType(info))
            continue;
        const std::vector<std::uint32_t> described = DescribedBy(meta, info.Id);
        if (std::ranges::find(described, meta.PrimaryItem) != described.end())
            return info.Id;
        if (described.empty() && !unattached)
            unattached = info.Id;
    }
    return unattached;
}

bool IsExif(const ItemInfo& info)
{
    return info.Type == FourCc("Exif");
}

bool IsXmp(const ItemInfo& info)
{
    return info.Type == FourCc("mime") && info.ContentType == XmpContentType;
}

std::optional<MetadataItem> ReadMetadataItem(const HeifFile& file, bool (*isOfType)(const ItemInfo&),
                                             const ReadBytesAt& read)
{
    const std::optional<std::uint32_t> id = MetadataItemOf(file.Meta, isOfType);
    if (!id)
        return std::nullopt;
    const ItemLocation* location = file.Meta.LocationOf(*id);
    if (!location)
        throw IsobmffError(IsobmffFault::DamagedItems);
    const auto info = std::ranges::find(file.Meta.Infos.Items, *id, &ItemInfo::Id);
    return MetadataItem{*id, ItemData(file, *location, read), !info->ContentEncoding.empty()};
}

// Where the TIFF structure begins in an EXIF item's data: after the header
// offset and the bytes it skips.
std::size_t TiffStart(std::string_view data)
{
    if (data.size() < 4)
        throw IsobmffError(IsobmffFault::DamagedItems);
    const std::uint64_t skipped = BoxFields(data, 0, 4).Number(4);
    if (skipped > data.size() - 4)
        throw IsobmffError(IsobmffFault::DamagedItems);
    return static_cast<std::size_t>(4 + skipped);
}

}  // namespace

ReadBytesAt ReadFrom(const FileDescriptor& file)
{
    return [&file](std::uint64_t offset, std::size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(file.ReadAt(bytes, offset));
        return bytes;
    };
}

ReadBytesAt ReadFrom(std::string_view bytes)
{
    return [bytes](std::uint64_t offset, std::size_t count) {
        return offset >= bytes.size() ? std::string() : std::string(bytes.substr(offset, count));
    };
}

std::string ItemData(const HeifFile& file, const ItemLocation& item, const ReadBytesAt& read)
{
    if (item.DataReference != 0 || item.Construction == ItemConstruction::ItemOffset)
        throw IsobmffError(IsobmffFault::UnsupportedLayout);
    std::uint64_t dataBegin = 0;
    std::uint64_t dataEnd = file.Size;
    if (item.Construction == ItemConstruction::ItemData) {
        if (!file.Meta.ItemDataBox)
            throw IsobmffError(IsobmffFault::DamagedItems);
        dataBegin = file.Meta.ItemDataBox->Payload;
        dataEnd = file.Meta.ItemDataBox->End;
    }
    std::string data;
    for (const ItemExtent& extent : item.Extents) {
        const std::uint64_t relative = item.BaseOffset + extent.Offset;
        if (relative < item.BaseOffset || relative > dataEnd - dataBegin)
            throw IsobmffError(IsobmffFault::DamagedItems);
        const std::uint64_t begin = dataBegin + relative;
        const std::uint64_t length = extent.Length == 0 ? dataEnd - begin : extent.Length;
        if (length > dataEnd - begin || data.size() + length > LargestRead)
            throw IsobmffError(IsobmffFault::DamagedItems);
        if (item.Construction == ItemConstruction::ItemData)
            data += file.MetaBytes.substr(begin, length);
        else
            data += ReadExactly(read, begin, length);
    }
    return data;
}

bool IsHeifHead(std::string_view head)
{
    if (head.size() < 16 || head.substr(4, 4) != "ftyp")
        return false;
    const std::uint64_t size = BoxFields(head, 0, 4).Number(4);
    // The major brand, the minor version, then the compatible brands.
    const std::uint64_t end = std::min<std::uint64_t>(size, head.size());
    for (std::uint64_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
        const auto brand = static_cast<std::uint32_t>(BoxFields(head, at, at + 4).Number(4));
        if (std::ranges::find(HeifBrands, brand) != HeifBrands.end())
            return true;
    }
    return false;
}

HeifFile ReadHeifFile(const ReadBytesAt& read, std::uint64_t size)
{
    HeifFile file;
    file.Size = size;
    file.TopLevel = TopLevelBoxes(read, size);
    file.BoxesEnd = file.TopLevel.empty() ? 0 : file.TopLevel.back().End;
    if (file.TopLevel.empty() || file.TopLevel.front().Type != Ftyp
        || !IsHeifHead(ReadExactly(read, 0, file.TopLevel.front().End)))
        throw IsobmffError(IsobmffFault::NotHeif);
    file.MetaBox = TheMetaBox(file.TopLevel);
    file.MetaBytes = ReadExactly(read, file.MetaBox.Begin, file.MetaBox.End - file.MetaBox.Begin);
    file.Meta = ParseHeifMeta(file.MetaBytes);
    file.Exif = ReadMetadataItem(file, IsExif, read);
    file.Xmp = ReadMetadataItem(file, IsXmp, read);
    return file;
}

HeifBlocks BlocksOf(const HeifFile& file)
{
    HeifBlocks blocks;
    if (file.Exif)
        blocks.Tiff = file.Exif->Data.substr(TiffStart(file.Exif->Data));
    if (file.Xmp && !file.Xmp->Encoded)
        blocks.Xmp = file.Xmp->Data;
    return blocks;
}

std::string ExifItemData(const std::optional<MetadataItem>& old, std::string_view tiff)
{
    if (old)
        return old->Data.substr(0, TiffStart(old->Data)) + std::string(tiff);
    return BigEndian(6, 4) + std::string("Exif\0\0", 6) + std::string(tiff);
}

}  // namespace notaline
