// SPDX-License-Identifier: MIT
#include "formats/HeifMeta.h"

#include "formats/IsobmffError.h"

#include <algorithm>
#include <set>

namespace notaline {
namespace {

// Turns the bytes of one meta box into a HeifMeta. ParseHeifMeta walks the child boxes and hands
// each known type to its reader, which decodes the fields in the order they are stored. The places
// the readers record count from the start of those bytes, not from the start of the file.
// Structural checks throw an IsobmffError instead of returning a partial result. The boxes may
// come in any order, so what must be present is checked only after the walk.
constexpr std::uint32_t Pict = FourCc("pict");
constexpr std::uint32_t Mime = FourCc("mime");

// A box's version, with a cursor that stands on the first field behind the version and flags.
struct FullBox {
    int Version = 0;
    BoxFields Fields;
};

FullBox OpenFullBox(std::string_view bytes, const Box& box)
{
    BoxFields fields(bytes, box.Payload, box.End);
    const auto version = static_cast<int>(fields.Number(1));
    fields.Skip(3);  // the flags
    return {version, fields};
}

// The set holds the IDs met so far in one table. A repeated ID would make a lookup by ID
// ambiguous, so the second one is refused.
void RequireNew(std::set<std::uint32_t>& ids, std::uint32_t id)
{
    if (!ids.insert(id).second)
        throw IsobmffError(IsobmffFault::DamagedItems);
}

std::uint32_t ReadHandler(std::string_view bytes, const Box& box)
{
    FullBox hdlr = OpenFullBox(bytes, box);
    hdlr.Fields.Skip(4);  // pre_defined
    return static_cast<std::uint32_t>(hdlr.Fields.Number(4));
}

std::uint32_t ReadPrimaryItem(std::string_view bytes, const Box& box)
{
    FullBox pitm = OpenFullBox(bytes, box);
    return static_cast<std::uint32_t>(pitm.Fields.Number(pitm.Version == 0 ? 2 : 4));
}

ItemInfo ReadItemInfoEntry(std::string_view bytes, const Box& box)
{
    if (box.Type != FourCc("infe"))
        throw IsobmffError(IsobmffFault::DamagedItems);
    FullBox infe = OpenFullBox(bytes, box);
    BoxFields& fields = infe.Fields;
    ItemInfo info;
    // Only version 3 stores a four-byte ID; the others are read with two bytes.
    info.Id = static_cast<std::uint32_t>(fields.Number(infe.Version == 3 ? 4 : 2));
    fields.Skip(2);  // item_protection_index
    if (infe.Version < 2) {
        // The first versions describe MIME items alone.
        info.Type = Mime;
        fields.Text();  // item_name
        info.ContentType = fields.Text();
        // The encoding may be left out, in which case the box ends here. ContentEncoding then
        // stays empty, which ReadMetadataItem takes as data that is not compressed.
        if (!fields.AtEnd())
            info.ContentEncoding = fields.Text();
        return info;
    }
    info.Type = static_cast<std::uint32_t>(fields.Number(4));
    fields.Text();  // item_name
    if (info.Type == Mime) {
        info.ContentType = fields.Text();
        if (!fields.AtEnd())
            info.ContentEncoding = fields.Text();
    }
    return info;
}

ItemInfos ReadItemInfos(std::string_view bytes, const Box& box)
{
    FullBox iinf = OpenFullBox(bytes, box);
    // The position kept is that of the entry count, so it must be taken before the count is read
    // below.
    ItemInfos infos{box, iinf.Version, iinf.Fields.Position(), {}};
    const std::uint64_t count = iinf.Fields.Number(infos.CountSize());
    std::set<std::uint32_t> ids;
    for (const Box& entry : ChildBoxes(bytes, iinf.Fields.Position(), box.End)) {
        infos.Items.push_back(ReadItemInfoEntry(bytes, entry));
        RequireNew(ids, infos.Items.back().Id);
    }
    // A count of 3 over two infe boxes is refused, and so is the reverse.
    if (infos.Items.size() != count)
        throw IsobmffError(IsobmffFault::DamagedItems);
    return infos;
}

// A size of 0 means that the field takes no bytes in the entries.
std::size_t FieldSize(std::uint64_t nibble)
{
    if (nibble != 0 && nibble != 4 && nibble != 8)
        throw IsobmffError(IsobmffFault::DamagedItems);
    return static_cast<std::size_t>(nibble);
}

// Entries vary in length with their number of extents, so they can only be read one after the
// other through the shared cursor. Each field's place is noted before Number moves past it.
ItemLocation ReadItemLocation(const ItemLocations& table, BoxFields& fields)
{
    ItemLocation item;
    item.Id = static_cast<std::uint32_t>(fields.Number(table.IdSize()));
    if (table.Version >= 1) {
        // The low four bits hold the construction method; the upper twelve are ignored. Version 0
        // has no such field, and Construction keeps its default.
        const std::uint64_t method = fields.Number(2) & 0x0F;
        if (method > 2)
            throw IsobmffError(IsobmffFault::DamagedItems);
        item.Construction = static_cast<ItemConstruction>(method);
    }
    item.DataReference = static_cast<std::uint16_t>(fields.Number(2));
    item.BaseOffsetField = fields.Position();
    item.BaseOffset = fields.Number(table.BaseOffsetSize);
    const std::uint64_t extents = fields.Number(2);
    for (std::uint64_t i = 0; i < extents; ++i) {
        ItemExtent extent;
        if (table.Version >= 1)
            fields.Number(table.IndexSize);
        extent.OffsetField = fields.Position();
        extent.Offset = fields.Number(table.OffsetSize);
        extent.LengthField = fields.Position();
        extent.Length = fields.Number(table.LengthSize);
        item.Extents.push_back(extent);
    }
    return item;
}

ItemLocations ReadItemLocations(std::string_view bytes, const Box& box)
{
    FullBox iloc = OpenFullBox(bytes, box);
    BoxFields& fields = iloc.Fields;
    if (iloc.Version > 2)
        throw IsobmffError(IsobmffFault::DamagedItems);
    ItemLocations table;
    table.Where = box;
    table.Version = iloc.Version;
    // Four sizes of four bits each: 0x4480 gives offsets of 4 bytes, lengths of 4, base offsets of
    // 8 and no index. In version 0 the last four bits are not an index size and are ignored.
    // ReadItemLocation relies on the version and these sizes, so they are set before the loop.
    const std::uint64_t sizes = fields.Number(2);
    table.OffsetSize = FieldSize(sizes >> 12);
    table.LengthSize = FieldSize(sizes >> 8 & 0x0F);
    table.BaseOffsetSize = FieldSize(sizes >> 4 & 0x0F);
    table.IndexSize = table.Version >= 1 ? FieldSize(sizes & 0x0F) : 0;
    table.CountField = fields.Position();
    const std::uint64_t count = fields.Number(table.CountSize());
    std::set<std::uint32_t> ids;
    for (std::uint64_t i = 0; i < count; ++i) {
        table.Items.push_back(ReadItemLocation(table, fields));
        RequireNew(ids, table.Items.back().Id);
    }
    // New entries go at the end: bytes there would be taken for them.
    if (!fields.AtEnd())
        throw IsobmffError(IsobmffFault::DamagedItems);
    return table;
}

ItemReferences ReadItemReferences(std::string_view bytes, const Box& box)
{
    FullBox iref = OpenFullBox(bytes, box);
    ItemReferences references{box, iref.Version, {}};
    // Each child box is one reference: its box type is the kind, such as cdsc, followed by the
    // item it comes from, a count and the items it points to.
    for (const Box& child : ChildBoxes(bytes, iref.Fields.Position(), box.End)) {
        BoxFields fields(bytes, child.Payload, child.End);
        ItemReference reference{child.Type, static_cast<std::uint32_t>(fields.Number(references.IdSize())), {}};
        const std::uint64_t count = fields.Number(2);
        for (std::uint64_t i = 0; i < count; ++i)
            reference.To.push_back(static_cast<std::uint32_t>(fields.Number(references.IdSize())));
        references.References.push_back(std::move(reference));
    }
    return references;
}

// The largest entity group ID in grpl: groups share the items' ID space.
std::uint32_t LargestGroupId(std::string_view bytes, const Box& box)
{
    std::uint32_t largest = 0;
    for (const Box& group : ChildBoxes(bytes, box.Payload, box.End)) {
        FullBox entity = OpenFullBox(bytes, group);
        largest = std::max(largest, static_cast<std::uint32_t>(entity.Fields.Number(4)));
    }
    return largest;
}

// The value is parsed before the call, so a damaged second box raises its own error ahead of
// SecondBox.
template <typename T>
void SetOnce(std::optional<T>& slot, T value)
{
    if (slot)
        throw IsobmffError(IsobmffFault::SecondBox);
    slot = std::move(value);
}

}  // namespace

// The pointer leads into Locations.Items and lasts only while that vector is unchanged. IDs are
// unique there, so the first match is the only one.
const ItemLocation* HeifMeta::LocationOf(std::uint32_t id) const
{
    const auto found = std::ranges::find(Locations.Items, id, &ItemLocation::Id);
    return found == Locations.Items.end() ? nullptr : &*found;
}

HeifMeta ParseHeifMeta(std::string_view bytes)
{
    HeifMeta meta;
    meta.Meta = DecodeBoxHeader(bytes.substr(0, LargestBoxHeader), 0, bytes.size());
    // The payload must hold the version and flags, or the children would start past the end of the
    // box.
    if (meta.Meta.Type != FourCc("meta") || meta.Meta.End - meta.Meta.Payload < FullBoxFields)
        throw IsobmffError(IsobmffFault::NotHeif);
    meta.Children = ChildBoxes(bytes, meta.Meta.Payload + FullBoxFields, meta.Meta.End);

    std::optional<std::uint32_t> handler, primary;
    std::optional<ItemInfos> infos;
    std::optional<ItemLocations> locations;
    std::optional<std::uint32_t> groups;
    for (const Box& child : meta.Children) {
        switch (child.Type) {
        case FourCc("hdlr"):
            SetOnce(handler, ReadHandler(bytes, child));
            break;
        case FourCc("pitm"):
            SetOnce(primary, ReadPrimaryItem(bytes, child));
            break;
        case FourCc("iinf"):
            SetOnce(infos, ReadItemInfos(bytes, child));
            break;
        case FourCc("iloc"):
            SetOnce(locations, ReadItemLocations(bytes, child));
            break;
        case FourCc("iref"):
            SetOnce(meta.References, ReadItemReferences(bytes, child));
            break;
        case FourCc("idat"):
            SetOnce(meta.ItemDataBox, child);
            break;
        case FourCc("grpl"):
            SetOnce(groups, LargestGroupId(bytes, child));
            break;
        default:
            break;
        }
    }
    // An empty optional differs from any value, so a missing hdlr is refused here too.
    if (handler != Pict)
        throw IsobmffError(IsobmffFault::NotHeif);
    if (!primary || !infos || !locations)
        throw IsobmffError(IsobmffFault::DamagedItems);
    meta.PrimaryItem = *primary;
    meta.Infos = std::move(*infos);
    meta.Locations = std::move(*locations);
    // The maximum covers the primary item, the groups, the infos and the locations, since an ID
    // may appear in just one of them. With items 1 to 3 and a group 10 it is 10, and any higher ID
    // is unused by all four.
    meta.LargestId = std::max({meta.PrimaryItem, groups.value_or(0)});
    for (const ItemInfo& info : meta.Infos.Items)
        meta.LargestId = std::max(meta.LargestId, info.Id);
    for (const ItemLocation& location : meta.Locations.Items)
        meta.LargestId = std::max(meta.LargestId, location.Id);
    return meta;
}

}  // namespace notaline
