// SPDX-License-Identifier: MIT
#pragma once

#include "formats/HeifMeta.h"
#include "formats/IsobmffBoxes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The content type of an XMP item (a mime item).
inline constexpr std::string_view XmpContentType = "application/rdf+xml";

class FileDescriptor;

// Reads `count` bytes of a file from `offset` on; fewer only where the file
// ends. A file is read through it, so that a read takes the boxes' headers,
// the meta box and the metadata items' data alone, never the picture data.
using ReadBytesAt = std::function<std::string(std::uint64_t offset, std::size_t count)>;
ReadBytesAt ReadFrom(const FileDescriptor& file);
ReadBytesAt ReadFrom(std::string_view bytes);

// A metadata item of the picture and its whole data.
struct MetadataItem {
    std::uint32_t Id = 0;
    std::string Data;
    // Whether the data is compressed (the item's content encoding): no block
    // is read from it, and no rewrite replaces it.
    bool Encoded = false;
};

// A HEIF, HEIC or AVIF file (ISO base media file format) as a caption read
// and rewrite need it: its top-level boxes, its meta box parsed, and its
// EXIF and XMP items.
struct HeifFile {
    std::uint64_t Size = 0;
    std::vector<Box> TopLevel;
    // Where the top-level boxes end: before Size where the bytes after them
    // are no whole box, which a read passes over and a rewrite refuses.
    std::uint64_t BoxesEnd = 0;
    Box MetaBox;            // in the file
    std::string MetaBytes;  // the meta box whole, which HeifMeta's places count in
    HeifMeta Meta;
    std::optional<MetadataItem> Exif;  // item type Exif
    std::optional<MetadataItem> Xmp;   // a mime item of application/rdf+xml
};

// The item's whole data, its extents one after the other, from the file
// through `read` or from the idat box. An IsobmffError: UnsupportedLayout for
// data in another file or built from other items, DamagedItems for extents
// outside their data.
std::string ItemData(const HeifFile& file, const ItemLocation& item, const ReadBytesAt& read);

// Whether `head`, the first bytes of a file, begin with an ftyp box of a
// HEIF brand (HEIC, AVIF and the other image brands) among the brands it
// holds; the box may reach past them.
bool IsHeifHead(std::string_view head);

// Reads the file's structure of `size` bytes through `read`. An IsobmffError
// for anything that is not a HEIF picture's well-formed structure (see
// HeifMeta.h), a second meta box at the top, and metadata items whose data
// lies outside the file; bytes that are no whole box after a meta box are
// passed over (BoxesEnd); an Error (ReadFailed) where a read fails.
HeifFile ReadHeifFile(const ReadBytesAt& read, std::uint64_t size);

// The photo's metadata blocks: the TIFF structure the EXIF item holds after
// its header offset, and the XMP packet; none where the photo has no such
// item, or holds it compressed. An IsobmffError (DamagedItems) for an EXIF item whose offset points
// past its data.
struct HeifBlocks {
    std::optional<std::string> Tiff;
    std::optional<std::string> Xmp;

    bool operator==(const HeifBlocks&) const = default;
};
HeifBlocks BlocksOf(const HeifFile& file);

// The EXIF item's data with `tiff` in place of its TIFF structure, the bytes
// ahead of it kept; a new item's data where there was none, with the header
// offset 6 and the "Exif" identifier ahead of the structure, as
// cameras and phones write it.
std::string ExifItemData(const std::optional<MetadataItem>& old, std::string_view tiff);

}  // namespace notaline
