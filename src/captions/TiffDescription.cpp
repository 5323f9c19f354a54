// SPDX-License-Identifier: MIT
#include "captions/TiffDescription.h"

#include "captions/ExifStructure.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace notaline {
namespace {

// Where the structure may be cut back to: the offset of an IFD0 that lies at
// the end with nothing but its own description behind it, as this file
// writes it; otherwise the whole structure stays.
std::size_t KeptLength(std::string_view tiff, const TiffIfd& ifd0)
{
    if (ifd0.Offset < 8)
        return tiff.size();
    std::uint64_t end = ifd0.End();
    for (const TiffEntry& entry : ifd0.Entries) {
        if (entry.ValueSize <= 4)
            continue;
        if (entry.Tag == ImageDescriptionTag && entry.ValueOffset == ifd0.End())
            end += entry.ValueSize;
        else if (entry.ValueOffset >= ifd0.Offset)
            return tiff.size();
    }
    end += end % 2;
    return end >= tiff.size() ? ifd0.Offset : tiff.size();
}

TiffEntry DescriptionEntry(std::string_view text, std::uint32_t valueOffset, const TiffByteOrder& order)
{
    const auto count = static_cast<std::uint32_t>(text.size() + 1);
    TiffEntry entry;
    entry.Tag = ImageDescriptionTag;
    order.Append(entry.Bytes, ImageDescriptionTag, 2);
    order.Append(entry.Bytes, TiffAsciiType, 2);
    order.Append(entry.Bytes, count, 4);
    if (count <= 4) {
        entry.Bytes += text;
        entry.Bytes.append(4 - text.size(), '\0');
    } else {
        order.Append(entry.Bytes, valueOffset, 4);
    }
    return entry;
}

}  // namespace

std::optional<std::string> WithImageDescription(std::string_view tiff, std::optional<std::string_view> text)
{
    const TiffByteOrder order = ExifByteOrder(tiff);
    const TiffIfd ifd0 = WholeIfd0(tiff, order);

    std::vector<TiffEntry> entries;
    for (const TiffEntry& entry : ifd0.Entries) {
        if (entry.Tag != ImageDescriptionTag)
            entries.push_back(entry);
    }
    std::string out(tiff.substr(0, KeptLength(tiff, ifd0)));
    if (out.size() % 2)
        out += '\0';  // an IFD begins on a word boundary
    const auto newOffset = static_cast<std::uint32_t>(out.size());
    const std::size_t ifdSize = 2 + (entries.size() + (text ? 1 : 0)) * TiffEntrySize + 4;
    if (text) {
        const TiffEntry description = DescriptionEntry(*text, static_cast<std::uint32_t>(newOffset + ifdSize), order);
        entries.insert(std::upper_bound(entries.begin(), entries.end(), description,
                                        [](const TiffEntry& a, const TiffEntry& b) { return a.Tag < b.Tag; }),
                       description);
    }
    if (entries.empty() && ifd0.Next == 0)
        return std::nullopt;

    order.Append(out, static_cast<std::uint32_t>(entries.size()), 2);
    for (const TiffEntry& entry : entries)
        out += entry.Bytes;
    order.Append(out, *ifd0.Next, 4);
    if (text && text->size() + 1 > 4) {
        out += *text;
        out += '\0';
        if (out.size() % 2)
            out += '\0';
    }
    // The header's pointer to IFD0, in the byte order of the header.
    std::string pointer;
    order.Append(pointer, newOffset, 4);
    out.replace(4, 4, pointer);
    return out;
}

}  // namespace notaline
