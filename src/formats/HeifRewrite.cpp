// SPDX-License-Identifier: MIT
#include "formats/HeifRewrite.h"

#include "formats/HeifMetaRebuild.h"
#include "formats/IsobmffError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace notaline {
namespace {

constexpr std::uint32_t Mdat = FourCc("mdat");

// The top-level boxes and meta children known to count no offset in the
// file, besides iloc: a rewrite that moves data is proven safe among them.
constexpr std::array<std::uint32_t, 6> KnownTopLevel = {FourCc("ftyp"), FourCc("meta"), FourCc("mdat"),
                                                        FourCc("free"), FourCc("skip"), FourCc("wide")};
constexpr std::array<std::uint32_t, 14> KnownMetaChildren = {
    FourCc("hdlr"), FourCc("pitm"), FourCc("iloc"), FourCc("iinf"), FourCc("iref"), FourCc("iprp"), FourCc("idat"),
    FourCc("dinf"), FourCc("grpl"), FourCc("ipro"), FourCc("free"), FourCc("skip"), FourCc("xml "), FourCc("bxml")};

template <std::size_t N>
bool IsKnown(const std::array<std::uint32_t, N>& known, std::uint32_t type)
{
    return std::ranges::find(known, type) != known.end();
}

[[noreturn]] void Refuse(IsobmffFault fault)
{
    throw IsobmffError(fault);
}

// One piece of an item's data in the file.
struct FileExtent {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
};

// Where each extent of an item whose data lies in the file begins and ends.
std::vector<FileExtent> FileExtentsOf(const HeifFile& file, const ItemLocation& item)
{
    std::vector<FileExtent> extents;
    for (const ItemExtent& extent : item.Extents) {
        const std::uint64_t begin = item.BaseOffset + extent.Offset;
        if (begin < item.BaseOffset || begin > file.Size || extent.Length > file.Size - begin)
            Refuse(IsobmffFault::DamagedItems);
        if (extent.Length == 0)
            Refuse(IsobmffFault::UnsupportedLayout);  // to the end of the file: data appended would join it
        extents.push_back({begin, begin + extent.Length});
    }
    return extents;
}

// Every box this rewrite does not know might count offsets into the file,
// and every item whose data it might move must be where it can follow it.
void RequireKnownLayout(const HeifFile& file)
{
    if (file.BoxesEnd != file.Size)
        Refuse(IsobmffFault::DamagedBox);
    for (const Box& box : file.TopLevel)
        if (!IsKnown(KnownTopLevel, box.Type))
            Refuse(IsobmffFault::UnsupportedLayout);
    for (const Box& child : file.Meta.Children)
        if (!IsKnown(KnownMetaChildren, child.Type))
            Refuse(IsobmffFault::UnsupportedLayout);
    std::vector<FileExtent> extents;
    for (const ItemLocation& item : file.Meta.Locations.Items) {
        if (item.DataReference != 0)
            Refuse(IsobmffFault::UnsupportedLayout);
        if (item.Construction == ItemConstruction::FileOffset)
            std::ranges::copy(FileExtentsOf(file, item), std::back_inserter(extents));
    }
    std::ranges::sort(extents, {}, &FileExtent::Begin);
    for (std::size_t i = 0; i < extents.size(); ++i) {
        if (extents[i].Begin < file.MetaBox.End && extents[i].End > file.MetaBox.Begin)
            Refuse(IsobmffFault::UnsupportedLayout);
        if (i > 0 && extents[i].Begin < extents[i - 1].End)
            Refuse(IsobmffFault::OverlappingItems);
    }
}

// Where an existing metadata item's new data goes, so that as little as
// possible moves.
enum class Placement {
    AtEnd,     // in place of the old data, which only items rewritten now follow to the end of the file
    InPlace,   // over the old data, the rest of its extent zeroed: nothing moves
    Appended,  // at the end of the file, the old data zeroed, so that no old text stays behind
};

// An existing metadata item whose data is replaced.
struct ReplacedItem {
    const ItemLocation* Location = nullptr;
    FileExtent Extent;
    std::string Data;
    Placement Where = Placement::InPlace;
};

// Where the old file's byte at `position` lands once the edits are carried
// out; it lies in none of their ranges.
std::uint64_t NewPosition(std::uint64_t position, const std::vector<SegmentEdit>& edits)
{
    std::uint64_t moved = position;
    for (const SegmentEdit& edit : edits)
        if (edit.Removed.End <= position)
            moved = moved + edit.Inserted.size() - (edit.Removed.End - edit.Removed.Begin);
    return moved;
}

bool Touches(const FileExtent& extent, const std::vector<SegmentEdit>& edits)
{
    return std::ranges::any_of(edits, [&](const SegmentEdit& edit) {
        return edit.Removed.Begin < extent.End && edit.Removed.End > extent.Begin;
    });
}

// Sets the item's offsets so that its extents begin at `begins`: through its
// base offset where they all moved alike, else extent by extent.
void MoveItem(const HeifFile& file, RebuiltMeta& meta, const ItemLocation& item, const std::vector<FileExtent>& old,
              const std::vector<std::uint64_t>& begins)
{
    const ItemLocations& iloc = file.Meta.Locations;
    const bool moved = !std::ranges::equal(old, begins, {}, &FileExtent::Begin);
    if (!moved)
        return;
    bool alike = true;
    for (std::size_t i = 1; i < old.size(); ++i)
        alike = alike && begins[i] - old[i].Begin == begins[0] - old[0].Begin;
    if (iloc.BaseOffsetSize > 0 && alike && begins[0] >= item.Extents[0].Offset) {
        SetField(meta.Bytes, meta.Old(file, item.BaseOffsetField, iloc.BaseOffsetSize),
                 begins[0] - item.Extents[0].Offset);
        return;
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (begins[i] < item.BaseOffset)
            Refuse(IsobmffFault::OffsetFieldTooSmall);
        SetField(meta.Bytes, meta.Old(file, item.Extents[i].OffsetField, iloc.OffsetSize), begins[i] - item.BaseOffset);
    }
}

// The top-level mdat box that holds the extent.
const Box& MdatHolding(const HeifFile& file, const FileExtent& extent)
{
    for (const Box& box : file.TopLevel)
        if (box.Type == Mdat && box.Payload <= extent.Begin && extent.End <= box.End)
            return box;
    Refuse(IsobmffFault::UnsupportedLayout);
}

// The edit of an mdat box's size field for the box to grow by `growth`;
// none for a box that reaches to the end of the file.
std::optional<SegmentEdit> MdatSizeEdit(const Box& mdat, std::int64_t growth)
{
    const std::uint64_t size = mdat.End - mdat.Begin + static_cast<std::uint64_t>(growth);
    switch (mdat.Form) {
    case Box::SizeForm::ToEnd:
        return std::nullopt;
    case Box::SizeForm::Compact:
        if (!FitsIn(size, 4))
            Refuse(IsobmffFault::OffsetFieldTooSmall);
        return SegmentEdit{{mdat.Begin, mdat.Begin + 4}, BigEndian(size, 4), 0};
    case Box::SizeForm::Large:
        return SegmentEdit{{mdat.Begin + 8, mdat.Begin + 16}, BigEndian(size, 8), 0};
    }
    return std::nullopt;
}

// The bytes appended at the end of the file for the items' data: an mdat
// box of their own, or their data alone where the last box is an mdat box
// that reaches to the end already. `dataAt` is where the first item's data
// begins in them.
std::string Appended(const HeifFile& file, const std::vector<const std::string*>& data, std::uint64_t& dataAt)
{
    std::string bytes;
    for (const std::string* item : data)
        bytes += *item;
    // A meta box to the end is rewritten with its size (RebuildMeta).
    const Box& last = file.TopLevel.back();
    if (last.Form == Box::SizeForm::ToEnd && last.Type != FourCc("meta")) {
        if (last.Type != Mdat)
            Refuse(IsobmffFault::UnsupportedLayout);
        dataAt = 0;
        return bytes;
    }
    std::string box = BoxHeader(Mdat, bytes.size());
    dataAt = box.size();
    return box + bytes;
}

// Where the items' new data goes (Placement): in place of the old data
// where only items rewritten now follow it to the end of the file, so that
// what follows moves with it and no room is left over; else over the old
// data where it fits; else appended.
void Place(const HeifFile& file, std::vector<ReplacedItem>& replaced)
{
    for (ReplacedItem& item : replaced) {
        bool atEnd = MdatHolding(file, item.Extent).End == file.Size;
        for (const ItemLocation& other : file.Meta.Locations.Items) {
            const bool rewritten = std::ranges::find(replaced, &other, &ReplacedItem::Location) != replaced.end();
            if (other.Construction != ItemConstruction::FileOffset || rewritten)
                continue;
            for (const FileExtent& extent : FileExtentsOf(file, other))
                atEnd = atEnd && extent.Begin < item.Extent.End;
        }
        if (atEnd)
            item.Where = Placement::AtEnd;
        else if (item.Data.size() > item.Extent.End - item.Extent.Begin)
            item.Where = Placement::Appended;
    }
}

// The edit that puts the new meta box in place of the old one. Where it
// grew and a free box follows it that can give up that room, the free box
// shrinks by as much, so that nothing behind them moves; `freeHeader` is
// then what follows the meta box's bytes in the edit.
SegmentEdit MetaEdit(const HeifFile& file, std::uint64_t newSize, std::string& freeHeader)
{
    const Box& meta = file.MetaBox;
    const std::uint64_t growth = newSize - (meta.End - meta.Begin);
    const auto next = std::ranges::find(file.TopLevel, meta.End, &Box::Begin);
    if (growth > 0 && next != file.TopLevel.end() && (next->Type == FourCc("free") || next->Type == FourCc("skip"))
        && next->Form == Box::SizeForm::Compact) {
        const std::uint64_t freeSize = next->End - next->Begin;
        if (growth == freeSize)
            return {{meta.Begin, next->End}, std::string(newSize, '\0'), 0};
        if (growth + 8 <= freeSize) {
            freeHeader = BoxHeader(next->Type, freeSize - growth - 8);
            return {{meta.Begin, next->Begin + 8 + growth}, std::string(newSize + 8, '\0'), 0};
        }
    }
    return {{meta.Begin, meta.End}, std::string(newSize, '\0'), 0};
}

// What an EXIF item holds once its block is taken out: a TIFF structure
// whose IFD0 has no entry, in the byte order it had, so that no table of
// items changes.
std::string EmptyTiff(std::string_view old)
{
    if (old.starts_with("II"))
        return std::string("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
    return std::string("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14);
}

}  // namespace

std::vector<SegmentEdit> HeifBlockEdits(const HeifFile& file, const HeifBlocks& now)
{
    const HeifBlocks old = BlocksOf(file);
    if (old == now)
        return {};
    RequireKnownLayout(file);

    std::vector<ReplacedItem> replaced;
    std::vector<AddedItem> added;
    const auto change = [&](const std::optional<MetadataItem>& item, bool exif, std::string data) {
        if (item) {
            const ItemLocation* location = file.Meta.LocationOf(item->Id);
            if (item->Encoded || location->Construction != ItemConstruction::FileOffset
                || location->Extents.size() != 1)
                Refuse(IsobmffFault::UnsupportedLayout);
            const FileExtent extent = FileExtentsOf(file, *location).front();
            MdatHolding(file, extent);
            return replaced.push_back({location, extent, std::move(data)});
        }
        if (file.Meta.LargestId + added.size() >= std::numeric_limits<std::uint32_t>::max())
            Refuse(IsobmffFault::OffsetFieldTooSmall);
        added.push_back({static_cast<std::uint32_t>(file.Meta.LargestId + added.size() + 1), exif, std::move(data)});
    };
    // An XMP packet taken out would take its item out of every table: not done.
    if (old.Xmp && !now.Xmp)
        Refuse(IsobmffFault::UnsupportedLayout);
    const std::optional<std::string> tiff = now.Tiff || !old.Tiff ? now.Tiff : EmptyTiff(*old.Tiff);
    if (old.Tiff != tiff)
        change(file.Exif, true, ExifItemData(file.Exif, *tiff));
    if (old.Xmp != now.Xmp) {
        if (file.Xmp && file.Xmp->Encoded)
            Refuse(IsobmffFault::UnsupportedLayout);
        change(file.Xmp, false, *now.Xmp);
    }
    Place(file, replaced);

    RebuiltMeta meta = RebuildMeta(file, added);
    std::string freeHeader;
    std::vector<SegmentEdit> edits{MetaEdit(file, meta.Bytes.size(), freeHeader)};
    std::map<const Box*, std::int64_t> growths;  // by how much each mdat box grows
    for (const ReplacedItem& item : replaced) {
        const std::uint64_t length = item.Extent.End - item.Extent.Begin;
        switch (item.Where) {
        case Placement::InPlace:
            edits.push_back(
                {{item.Extent.Begin, item.Extent.End}, item.Data + std::string(length - item.Data.size(), '\0'), 0});
            break;
        case Placement::AtEnd:
            edits.push_back({{item.Extent.Begin, item.Extent.End}, item.Data, 0});
            growths[&MdatHolding(file, item.Extent)] +=
                static_cast<std::int64_t>(item.Data.size()) - static_cast<std::int64_t>(length);
            break;
        case Placement::Appended:
            edits.push_back({{item.Extent.Begin, item.Extent.End}, std::string(length, '\0'), 0});
            break;
        }
    }
    for (const auto& [mdat, growth] : growths)
        if (std::optional<SegmentEdit> edit = MdatSizeEdit(*mdat, growth))
            edits.push_back(std::move(*edit));
    std::ranges::sort(edits, {}, [](const SegmentEdit& edit) { return edit.Removed.Begin; });

    const std::size_t lengthSize = file.Meta.Locations.LengthSize;
    std::vector<const std::string*> appended;
    std::vector<std::pair<const ItemLocation*, const std::string*>> moved;
    for (const ItemLocation& item : file.Meta.Locations.Items) {
        if (item.Construction != ItemConstruction::FileOffset)
            continue;
        const std::vector<FileExtent> extents = FileExtentsOf(file, item);
        const auto own = std::ranges::find(replaced, &item, &ReplacedItem::Location);
        if (own != replaced.end()) {
            SetField(meta.Bytes, meta.Old(file, item.Extents[0].LengthField, lengthSize), own->Data.size());
            if (own->Where == Placement::Appended)
                moved.emplace_back(&item, &own->Data);
            else
                MoveItem(file, meta, item, extents, {NewPosition(own->Extent.Begin, edits)});
            continue;
        }
        std::vector<std::uint64_t> begins;
        for (const FileExtent& extent : extents) {
            if (Touches(extent, edits))
                Refuse(IsobmffFault::OverlappingItems);
            begins.push_back(NewPosition(extent.Begin, edits));
        }
        MoveItem(file, meta, item, extents, begins);
    }

    for (const auto& [item, data] : moved)
        appended.push_back(data);
    for (const AddedItem& item : added)
        appended.push_back(&item.Data);
    if (!appended.empty()) {
        std::uint64_t dataAt = 0;
        std::string bytes = Appended(file, appended, dataAt);
        std::uint64_t at = NewPosition(file.Size, edits) + dataAt;
        for (const auto& [item, data] : moved) {
            MoveItem(file, meta, *item, FileExtentsOf(file, *item), {at});
            at += data->size();
        }
        for (std::size_t i = 0; i < added.size(); ++i) {
            const AddedFields& fields = meta.Added[i];
            SetField(meta.Bytes, fields.Offset.Size > 0 ? fields.Offset : fields.Base, at);
            SetField(meta.Bytes, fields.Length, added[i].Data.size());
            at += added[i].Data.size();
        }
        edits.push_back({{file.Size, file.Size}, std::move(bytes), 0});
    }
    const auto metaEdit =
        std::ranges::find(edits, file.MetaBox.Begin, [](const SegmentEdit& edit) { return edit.Removed.Begin; });
    metaEdit->Inserted = std::move(meta.Bytes) + freeHeader;
    return edits;
}

}  // namespace notaline
