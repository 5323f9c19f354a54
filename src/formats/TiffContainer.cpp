// SPDX-License-Identifier: MIT
#include "formats/TiffContainer.h"

#include "formats/TiffReader.h"
#include "platform/Error.h"

#include <algorithm>
#include <map>

namespace notaline {

namespace {

constexpr std::uint16_t ImageDescriptionTag = 0x010E;
constexpr std::uint16_t XmpTag = 700;
constexpr std::uint16_t IptcTag = 33723;
constexpr std::uint16_t AsciiType = 2;
constexpr std::uint16_t ByteType = 1;
constexpr std::uint16_t LongType = 4;
constexpr std::size_t LargestValue = 64 * 1024 * 1024;
// The image resource that holds IPTC, as Photoshop's resources carry it.
constexpr std::string_view IptcResourceHead{"8BIM\x04\x04\0\0", 8};

[[noreturn]] void ThrowDamaged()
{
    throw Error(ErrorKind::DamagedPhoto, {}, 0, "its TIFF directory IFD0 cannot be followed");
}

[[noreturn]] void ThrowNotWritable(const std::string& why)
{
    throw Error(ErrorKind::LayoutNotWritable, {}, 0, why);
}

// Bytes of a TIFF structure: the file, read where they lie, or a block
// held whole; every read checked against its end.
class Source {
public:
    explicit Source(std::string_view block) : block_(block) {}
    explicit Source(FileBytes& file) : file_(&file) {}

    std::uint64_t Size() const { return file_ ? file_->Size() : block_.size(); }
    std::string Read(std::uint64_t at, std::uint64_t count) const
    {
        if (at > Size() || count > Size() - at || count > LargestValue)
            ThrowDamaged();
        if (!file_)
            return std::string(block_.substr(at, count));
        file_->Seek(at);
        return file_->Read(count);
    }

private:
    std::string_view block_;
    FileBytes* file_ = nullptr;
};

// Numbers in the file's own byte order.
class Order {
public:
    explicit Order(bool bigEndian) : bigEndian_(bigEndian) {}

    std::uint64_t Read(const Source& source, std::uint64_t at, std::size_t count) const
    {
        return Read(source.Read(at, count), 0, count);
    }

    std::uint64_t Read(std::string_view bytes, std::uint64_t at, std::size_t count) const
    {
        if (at > bytes.size() || count > bytes.size() - at)
            ThrowDamaged();
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian_ ? i : count - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    void Append(std::string& out, std::uint64_t value, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            out += static_cast<char>(value >> (8 * (bigEndian_ ? count - 1 - i : i)) & 0xFF);
    }

private:
    bool bigEndian_;
};

// The size of one value of a field type: BigTIFF's 8-byte types beside the
// classic ones, and a type unknown taken as bytes.
std::size_t TypeSize(std::uint64_t type)
{
    constexpr std::uint64_t Long8 = 16, Ifd8 = 18;
    if (type >= Long8 && type <= Ifd8)
        return 8;
    return std::max<std::size_t>(1, TiffTypeSize(type));
}

struct Entry {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::uint64_t Count = 0;
    std::uint64_t ValueSize = 0;
    std::uint64_t ValueOffset = 0;  // of a value too large for the entry
    std::string Raw;                // the entry as it stands
};

struct Directory {
    std::uint64_t Offset = 0;
    std::vector<Entry> Entries;
    std::uint64_t Next = 0;
    std::uint64_t Size = 0;  // count, entries and next pointer
};

// IFD0 of a classic TIFF (4-byte offsets) or of a BigTIFF (8-byte ones).
Directory ReadDirectory(const Source& file, const Order& order, bool big, std::uint64_t offset)
{
    const std::size_t offsetSize = big ? 8 : 4;
    const std::size_t countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    Directory ifd;
    ifd.Offset = offset;
    const std::uint64_t count = order.Read(file, ifd.Offset, countSize);
    if (count > file.Size() / entrySize)
        ThrowDamaged();
    const std::string entries = file.Read(ifd.Offset + countSize, count * entrySize + offsetSize);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = i * entrySize;
        Entry entry;
        entry.Tag = static_cast<std::uint16_t>(order.Read(entries, at, 2));
        entry.Type = static_cast<std::uint16_t>(order.Read(entries, at + 2, 2));
        entry.Count = order.Read(entries, at + 4, offsetSize);
        if (entry.Count > file.Size())
            ThrowDamaged();
        entry.ValueSize = entry.Count * TypeSize(entry.Type);
        entry.ValueOffset = entry.ValueSize > offsetSize ? order.Read(entries, at + 4 + offsetSize, offsetSize)
                                                         : ifd.Offset + countSize + at + 4 + offsetSize;
        entry.Raw = entries.substr(at, entrySize);
        ifd.Entries.push_back(std::move(entry));
    }
    ifd.Size = countSize + count * entrySize + offsetSize;
    ifd.Next = order.Read(entries, count * entrySize, offsetSize);
    return ifd;
}

Directory ReadIfd0(const Source& file, const Order& order, bool big)
{
    return ReadDirectory(file, order, big, order.Read(file, big ? 8 : 4, big ? 8 : 4));
}

const Entry* FindEntry(const Directory& ifd, std::uint16_t tag)
{
    const auto entry = std::ranges::find(ifd.Entries, tag, &Entry::Tag);
    return entry == ifd.Entries.end() ? nullptr : &*entry;
}

std::optional<std::string> ValueOf(const Source& file, const Directory& ifd, std::uint16_t tag)
{
    const Entry* entry = FindEntry(ifd, tag);
    if (entry == nullptr)
        return std::nullopt;
    return file.Read(entry->ValueOffset, entry->ValueSize);
}

std::string IptcResource(const std::string& iptc)
{
    std::string resource(IptcResourceHead);
    Order(true).Append(resource, iptc.size(), 4);
    resource += iptc;
    if (resource.size() % 2)
        resource += '\0';
    return resource;
}

// The IPTC the resources hold; none where there is no IPTC resource.
std::optional<std::string> IptcOfResources(const std::optional<std::string>& resources)
{
    if (!resources || !resources->starts_with(IptcResourceHead) || resources->size() < 12)
        return std::nullopt;
    const std::uint64_t size = Order(true).Read(*resources, 8, 4);
    return resources->substr(12, size);
}

constexpr std::uint16_t XPTitleTag = 0x9C9B;
constexpr std::uint16_t XPCommentTag = 0x9C9C;
constexpr std::uint16_t ExifIfdTag = 0x8769;
constexpr std::uint16_t UserCommentTag = 0x9286;

// An entry copied with its value, for a structure of our own.
struct Copied {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::uint64_t Count = 0;
    std::string Value;
};

std::vector<Copied> CopyEntries(const Source& file, const Directory& ifd, std::initializer_list<std::uint16_t> tags)
{
    std::vector<Copied> copied;
    for (const std::uint16_t tag : tags) {
        if (const Entry* entry = FindEntry(ifd, tag))
            copied.push_back({tag, entry->Type, entry->Count, file.Read(entry->ValueOffset, entry->ValueSize)});
    }
    return copied;
}

// Appends a directory of the entries, values behind it, on a word boundary;
// answers its offset.
std::uint64_t AppendDirectory(std::string& out, const Order& order, const std::vector<Copied>& entries)
{
    if (out.size() % 2)
        out += '\0';
    const std::uint64_t offset = out.size();
    std::string values;
    const std::uint64_t valuesAt = offset + 2 + entries.size() * 12 + 4;
    order.Append(out, entries.size(), 2);
    for (const Copied& entry : entries) {
        order.Append(out, entry.Tag, 2);
        order.Append(out, entry.Type, 2);
        order.Append(out, entry.Count, 4);
        if (entry.Value.size() <= 4) {
            out += entry.Value;
            out.append(4 - entry.Value.size(), '\0');
            continue;
        }
        order.Append(out, valuesAt + values.size(), 4);
        values += entry.Value;
        if (values.size() % 2)
            values += '\0';
    }
    order.Append(out, 0, 4);
    out += values;
    return offset;
}

// The caption fields of the file's IFD0 and EXIF directory in a TIFF
// structure of their own: the block the caption readers and edits take, a
// few hundred bytes where the file may hold gigabytes of picture.
std::string CaptionStructure(const Source& file, const Order& order, bool bigEndian, bool big, const Directory& ifd0)
{
    std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    order.Append(tiff, 0, 4);
    std::vector<Copied> entries = CopyEntries(file, ifd0, {ImageDescriptionTag, ExifIfdTag, XPTitleTag, XPCommentTag});
    const auto exif = std::ranges::find(entries, ExifIfdTag, &Copied::Tag);
    if (exif != entries.end()) {
        const Directory exifIfd = ReadDirectory(file, order, big, order.Read(exif->Value, 0, big ? 8 : 4));
        const std::uint64_t at = AppendDirectory(tiff, order, CopyEntries(file, exifIfd, {UserCommentTag}));
        *exif = {ExifIfdTag, LongType, 1, {}};
        order.Append(exif->Value, at, 4);
    }
    const std::uint64_t at = AppendDirectory(tiff, order, entries);
    std::string pointer;
    order.Append(pointer, at, 4);
    tiff.replace(4, 4, pointer);
    return tiff;
}

// The value an entry of IFD0 is to hold, by its tag: its type and bytes.
struct NewValue {
    std::uint16_t Type = 0;
    std::string Bytes;
};

class TiffContainer : public Container {
public:
    TiffContainer(MetadataBlocks blocks, const Source& file, Directory ifd0, bool bigEndian, bool big)
        : Container(std::move(blocks), {}), ifd0_(std::move(ifd0)), size_(file.Size()), order_(bigEndian), big_(big)
    {
        if (big_)
            return;
        // The values behind the place a rewrite writes over move along.
        from_ = RewriteFrom();
        for (const Entry& entry : ifd0_.Entries) {
            if (entry.ValueSize > 4 && entry.ValueOffset >= from_)
                behind_[entry.Tag] = file.Read(entry.ValueOffset, entry.ValueSize);
        }
    }

    BlockRoom Room() const override
    {
        // A BigTIFF says the same, so that a description asked for reaches
        // PlanEdits, which refuses it with words.
        return {{}, {LargestValue, true}, {LargestValue, true}, {LargestValue, false}, {}};
    }

    std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const override
    {
        const MetadataBlocks& old = Blocks();
        const MetadataBlocks& now = wanted.Blocks;
        if (now.Exif == old.Exif && now.Xmp == old.Xmp && now.Photoshop == old.Photoshop)
            return {};
        if (big_)
            ThrowNotWritable("BigTIFF files are read, and not written");
        std::map<std::uint16_t, std::optional<NewValue>> changes;
        if (now.Exif != old.Exif) {
            // The caption edit writes the description into the IFD0 of the
            // caption structure; that entry's value is what goes into the
            // file's. A structure left with nothing has no description.
            std::optional<std::string> text;
            if (now.Exif) {
                const Source described(*now.Exif);
                text = ValueOf(described, ReadIfd0(described, order_, false), ImageDescriptionTag);
            }
            changes[ImageDescriptionTag] = text ? std::optional(NewValue{AsciiType, *text}) : std::nullopt;
        }
        if (now.Xmp != old.Xmp)
            changes[XmpTag] = now.Xmp ? std::optional(NewValue{ByteType, *now.Xmp}) : std::nullopt;
        if (now.Photoshop != old.Photoshop)
            changes[IptcTag] = IptcValue(IptcOfResources(now.Photoshop));
        return TailEdits(changes);
    }

private:
    // Where the new IFD0 goes: over the old one where it lies at the end
    // with nothing but its own values behind it, else at the end.
    std::uint64_t RewriteFrom() const
    {
        std::uint64_t filled = ifd0_.Size;
        for (const Entry& entry : ifd0_.Entries) {
            if (entry.ValueSize > 4 && entry.ValueOffset >= ifd0_.Offset)
                filled += entry.ValueSize + entry.ValueSize % 2;
        }
        return ifd0_.Offset >= 8 && ifd0_.Offset + filled + 1 >= size_ ? ifd0_.Offset : size_;
    }

    std::optional<NewValue> IptcValue(const std::optional<std::string>& iptc) const
    {
        if (!iptc)
            return std::nullopt;
        // exiftool and others write it as LONGs; the old entry's type is kept.
        const Entry* old = FindEntry(ifd0_, IptcTag);
        const std::uint16_t type = old != nullptr ? old->Type : LongType;
        std::string bytes = *iptc;
        bytes.append((TypeSize(type) - bytes.size() % TypeSize(type)) % TypeSize(type), '\0');
        return NewValue{type, std::move(bytes)};
    }

    std::vector<SegmentEdit> TailEdits(const std::map<std::uint16_t, std::optional<NewValue>>& changes) const
    {
        const std::uint64_t from = from_;
        const Directory& ifd0 = ifd0_;
        std::string tail(from % 2, '\0');  // an IFD begins on a word boundary
        const std::uint64_t newOffset = from + tail.size();
        // Every entry but the changed ones as it stands, a value behind the
        // place written over moved along; the changed ones as asked.
        struct Written {
            std::uint16_t Tag;
            std::string Raw;
            std::optional<NewValue> Moved;
        };
        std::vector<Written> entries;
        for (const Entry& entry : ifd0.Entries) {
            if (changes.contains(entry.Tag))
                continue;
            if (behind_.contains(entry.Tag))
                entries.push_back({entry.Tag, entry.Raw, NewValue{entry.Type, behind_.at(entry.Tag)}});
            else
                entries.push_back({entry.Tag, entry.Raw, std::nullopt});
        }
        for (const auto& [tag, value] : changes) {
            if (value)
                entries.push_back({tag, {}, value});
        }
        std::ranges::sort(entries, {}, &Written::Tag);
        std::string directory;
        std::string values;
        std::uint64_t valuesAt = newOffset + 2 + entries.size() * 12 + 4;
        order_.Append(directory, entries.size(), 2);
        for (const Written& entry : entries) {
            if (!entry.Moved) {
                directory += entry.Raw;
                continue;
            }
            const NewValue& value = *entry.Moved;
            order_.Append(directory, entry.Tag, 2);
            order_.Append(directory, value.Type, 2);
            order_.Append(directory, value.Bytes.size() / TypeSize(value.Type), 4);
            if (value.Bytes.size() <= 4) {
                directory += value.Bytes;
                directory.append(4 - value.Bytes.size(), '\0');
                continue;
            }
            order_.Append(directory, valuesAt + values.size(), 4);
            values += value.Bytes;
            if (values.size() % 2)
                values += '\0';
        }
        order_.Append(directory, ifd0.Next, 4);
        tail += directory + values;
        std::string pointer;
        order_.Append(pointer, newOffset, 4);
        if (newOffset + tail.size() > 0xFFFFFFFF)
            ThrowNotWritable("the TIFF file would grow past the 4 GiB its offsets reach");
        return {{{4, 8}, pointer, 0}, {{from, size_}, tail, 0}};
    }

    Directory ifd0_;
    std::uint64_t size_;
    Order order_;
    bool big_;
    std::uint64_t from_ = 0;  // where the new IFD0 goes
    std::map<std::uint16_t, std::string> behind_;
};

}  // namespace

bool IsTiffHead(std::string_view head)
{
    return head.starts_with(std::string_view("II*\0", 4)) || head.starts_with(std::string_view("MM\0*", 4))
           || head.starts_with(std::string_view("II+\0", 4)) || head.starts_with(std::string_view("MM\0+", 4));
}

std::unique_ptr<Container> OpenTiffContainer(FileBytes& bytes)
{
    const Source file(bytes);
    const std::string head = file.Read(0, 4);
    const bool bigEndian = head[0] == 'M';
    const bool big = head[2] == '+' || head[3] == '+';
    const Order order(bigEndian);
    Directory ifd0 = ReadIfd0(file, order, big);
    MetadataBlocks blocks;
    blocks.Exif = CaptionStructure(file, order, bigEndian, big, ifd0);
    blocks.Xmp = ValueOf(file, ifd0, XmpTag);
    if (const std::optional<std::string> iptc = ValueOf(file, ifd0, IptcTag))
        blocks.Photoshop = IptcResource(*iptc);
    return std::make_unique<TiffContainer>(std::move(blocks), file, std::move(ifd0), bigEndian, big);
}

}  // namespace notaline
