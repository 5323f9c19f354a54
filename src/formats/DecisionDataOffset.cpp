// SPDX-License-Identifier: MIT
#include "formats/DecisionDataOffset.h"

namespace notaline {
namespace {

constexpr std::string_view ExifHeader{"Exif\0\0", 6};
constexpr std::size_t EntrySize = 12;

constexpr std::uint16_t MakeTag = 0x010F;
constexpr std::uint16_t ExifIfdTag = 0x8769;
constexpr std::uint16_t MakerNoteTag = 0x927C;
constexpr std::uint16_t DecisionDataOffsetTag = 0x0083;

constexpr std::uint16_t AsciiType = 2;
constexpr std::uint16_t LongType = 4;
constexpr std::uint16_t UndefinedType = 7;

// The TIFF structure inside the payload, read in its own byte order; every
// read says whether the bytes were there.
class Tiff {
public:
    explicit Tiff(std::string_view bytes) : bytes_(bytes) {}

    bool ReadHeader(std::uint32_t& firstIfd)
    {
        if (bytes_.substr(0, 2) == "MM")
            bigEndian_ = true;
        else if (bytes_.substr(0, 2) != "II")
            return false;
        std::uint32_t magic = 0;
        return Read(2, 2, magic) && magic == 42 && Read(4, 4, firstIfd);
    }

    bool BigEndian() const { return bigEndian_; }
    std::size_t Size() const { return bytes_.size(); }
    std::string_view Bytes(std::size_t at, std::size_t count) const { return bytes_.substr(at, count); }

    bool Read(std::size_t at, std::size_t width, std::uint32_t& value) const
    {
        if (at > bytes_.size() || width > bytes_.size() - at)
            return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[at + (bigEndian_ ? i : width - 1 - i)]);
            value = value << 8 | byte;
        }
        return true;
    }

private:
    std::string_view bytes_;
    bool bigEndian_ = false;
};

// One directory entry: where it starts, and what its fields say.
struct Entry {
    std::size_t At = 0;
    std::uint32_t Type = 0;
    std::uint32_t Count = 0;
    std::uint32_t Value = 0;  // the value itself when it fits in four bytes, else its offset
};

// The entry for `tag` in the directory at `ifd`; none when the directory or
// the entry does not fit in the data.
std::optional<Entry> FindEntry(const Tiff& tiff, std::uint32_t ifd, std::uint16_t tag)
{
    std::uint32_t count = 0;
    if (!tiff.Read(ifd, 2, count) || count * EntrySize > tiff.Size() - ifd - 2)
        return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry{ifd + 2 + i * EntrySize};
        std::uint32_t entryTag = 0;
        tiff.Read(entry.At, 2, entryTag);
        if (entryTag != tag)
            continue;
        tiff.Read(entry.At + 2, 2, entry.Type);
        tiff.Read(entry.At + 4, 4, entry.Count);
        tiff.Read(entry.At + 8, 4, entry.Value);
        return entry;
    }
    return std::nullopt;
}

bool MadeByCanon(const Tiff& tiff, std::uint32_t ifd0)
{
    const auto make = FindEntry(tiff, ifd0, MakeTag);
    if (!make || make->Type != AsciiType || make->Count < 5)
        return false;
    const std::size_t at = make->Count <= 4 ? make->At + 8 : make->Value;
    return tiff.Bytes(at, 5) == "Canon";
}

}  // namespace

std::optional<DecisionDataOffset> FindDecisionDataOffset(std::string_view exifPayload, std::uint64_t payloadPosition)
{
    if (!exifPayload.starts_with(ExifHeader))
        return std::nullopt;
    Tiff tiff(exifPayload.substr(ExifHeader.size()));
    std::uint32_t ifd0 = 0;
    if (!tiff.ReadHeader(ifd0) || !MadeByCanon(tiff, ifd0))
        return std::nullopt;
    const auto exifIfd = FindEntry(tiff, ifd0, ExifIfdTag);
    if (!exifIfd)
        return std::nullopt;
    const auto makerNote = FindEntry(tiff, exifIfd->Value, MakerNoteTag);
    if (!makerNote || makerNote->Type != UndefinedType || makerNote->Count <= 4 || makerNote->Value > tiff.Size()
        || makerNote->Count > tiff.Size() - makerNote->Value)
        return std::nullopt;
    // Canon's MakerNote is a bare directory whose offsets count from the TIFF
    // header, like the standard ones.
    const auto offset = FindEntry(tiff, makerNote->Value, DecisionDataOffsetTag);
    if (!offset || offset->Type != LongType || offset->Count != 1)
        return std::nullopt;
    return DecisionDataOffset{payloadPosition + ExifHeader.size() + offset->At + 8, offset->Value, tiff.BigEndian()};
}

std::string EncodeDecisionDataOffset(const DecisionDataOffset& offset, std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<char>(value >> (8 * (3 - i)) & 0xFF);
        bytes[offset.BigEndian ? i : 3 - i] = byte;
    }
    return bytes;
}

}  // namespace notaline
