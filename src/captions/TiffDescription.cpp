// SPDX-License-Identifier: MIT
#include "captions/TiffDescription.h"

#include "captions/CaptionError.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace notaline {
namespace {

constexpr std::uint16_t ImageDescriptionTag = 0x010E;
constexpr std::uint16_t AsciiType = 2;
constexpr std::size_t EntrySize = 12;

[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedExif);
}

// Reads and writes numbers in the structure's own byte order.
class ByteOrder {
public:
    explicit ByteOrder(bool bigEndian) : bigEndian_(bigEndian) {}

    std::uint32_t Read(std::string_view bytes, std::size_t at, std::size_t count) const
    {
        if (at > bytes.size() || count > bytes.size() - at)
            Damaged();
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = bigEndian_ ? at + i : at + count - 1 - i;
            value = value << 8 | static_cast<unsigned char>(bytes[index]);
        }
        return value;
    }

    void Append(std::string& out, std::uint32_t value, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t shift = 8 * (bigEndian_ ? count - 1 - i : i);
            out += static_cast<char>(value >> shift & 0xFF);
        }
    }

private:
    bool bigEndian_;
};

// The size of one value of a TIFF field type; 0 for a type unknown.
std::size_t TypeSize(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 0;
    }
}

struct Entry {
    std::uint16_t Tag = 0;
    std::string Bytes;  // all twelve, as they stand
    std::uint32_t ValueOffset = 0;
    std::uint64_t ValueSize = 0;  // bytes of value; those over four lie at ValueOffset
};

struct Ifd {
    std::uint32_t Offset = 0;
    std::vector<Entry> Entries;
    std::uint32_t Next = 0;
    std::size_t End() const { return Offset + 2 + Entries.size() * EntrySize + 4; }
};

Ifd ReadIfd(std::string_view tiff, std::uint32_t offset, const ByteOrder& order)
{
    Ifd ifd;
    ifd.Offset = offset;
    const std::uint32_t count = order.Read(tiff, offset, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = offset + 2 + i * EntrySize;
        Entry entry;
        entry.Tag = static_cast<std::uint16_t>(order.Read(tiff, at, 2));
        entry.Bytes = std::string(tiff.substr(at, EntrySize));
        entry.ValueSize = std::uint64_t{TypeSize(order.Read(tiff, at + 2, 2))} * order.Read(tiff, at + 4, 4);
        entry.ValueOffset = order.Read(tiff, at + 8, 4);
        ifd.Entries.push_back(std::move(entry));
    }
    ifd.Next = order.Read(tiff, offset + 2 + count * EntrySize, 4);
    return ifd;
}

// Where the structure may be cut back to: the offset of an IFD0 that lies at
// the end with nothing but its own description behind it, as this file
// writes it; otherwise the whole structure stays.
std::size_t KeptLength(std::string_view tiff, const Ifd& ifd0)
{
    if (ifd0.Offset < 8)
        return tiff.size();
    std::uint64_t end = ifd0.End();
    for (const Entry& entry : ifd0.Entries) {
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

Entry DescriptionEntry(std::string_view text, std::uint32_t valueOffset, const ByteOrder& order)
{
    const auto count = static_cast<std::uint32_t>(text.size() + 1);
    Entry entry;
    entry.Tag = ImageDescriptionTag;
    order.Append(entry.Bytes, ImageDescriptionTag, 2);
    order.Append(entry.Bytes, AsciiType, 2);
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
    if (tiff.size() < 8 || !(tiff.starts_with("II*\0") || tiff.starts_with(std::string_view("MM\0*", 4))))
        Damaged();
    const ByteOrder order(tiff[0] == 'M');
    const Ifd ifd0 = ReadIfd(tiff, order.Read(tiff, 4, 4), order);

    std::vector<Entry> entries;
    for (const Entry& entry : ifd0.Entries) {
        if (entry.Tag != ImageDescriptionTag)
            entries.push_back(entry);
    }
    std::string out(tiff.substr(0, KeptLength(tiff, ifd0)));
    if (out.size() % 2)
        out += '\0';  // an IFD begins on a word boundary
    const auto newOffset = static_cast<std::uint32_t>(out.size());
    const std::size_t ifdSize = 2 + (entries.size() + (text ? 1 : 0)) * EntrySize + 4;
    if (text) {
        const Entry description = DescriptionEntry(*text, static_cast<std::uint32_t>(newOffset + ifdSize), order);
        entries.insert(std::upper_bound(entries.begin(), entries.end(), description,
                                        [](const Entry& a, const Entry& b) { return a.Tag < b.Tag; }),
                       description);
    }
    if (entries.empty() && ifd0.Next == 0)
        return std::nullopt;

    order.Append(out, static_cast<std::uint32_t>(entries.size()), 2);
    for (const Entry& entry : entries)
        out += entry.Bytes;
    order.Append(out, ifd0.Next, 4);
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
