// SPDX-License-Identifier: MIT
#include "formats/HeifMetaRebuild.h"

#include "formats/IsobmffError.h"

#include <string_view>

namespace notaline {
namespace {

// Builds the bytes of a meta box that gains items. RebuildMeta walks the old children in order,
// copies or grows each one, then sets a new meta header before them. The helpers return a string
// and positions counted from that string's own start; RebuildMeta adds the length of what comes
// before, so that the results count from the meta box's first byte. Added items' offsets and
// lengths stay zero until the caller fills them through SetField.
constexpr std::uint32_t Cdsc = FourCc("cdsc");

// Version 2 with flags 1 gives the bytes 02 00 00 01, then the fields.
std::string FullBoxPayload(int version, std::uint32_t flags, std::string_view fields)
{
    return BigEndian(static_cast<std::uint64_t>(version), 1) + BigEndian(flags, 3) + std::string(fields);
}

// The box `box` of `bytes` with `added` after its payload, its header giving
// the new size in the form it had; `payloadAt` is where its payload begins.
std::string Grown(std::string_view bytes, const Box& box, std::string_view added, std::uint64_t& payloadAt)
{
    const std::string_view payload = bytes.substr(box.Payload, box.End - box.Payload);
    // The header counts old and added bytes together, and payloadAt is measured from it rather
    // than assumed.
    std::string grown = BoxHeader(box.Type, payload.size() + added.size(), box.Form);
    payloadAt = grown.size();
    grown += payload;
    grown += added;
    return grown;
}

// `box` grown by `entries`, its count field at `countField` raised to `count`.
std::string WithEntries(std::string_view bytes, const Box& box, std::uint64_t countField, std::size_t countSize,
                        std::uint64_t count, std::string_view entries, std::uint64_t& payloadAt)
{
    // A 2-byte count that stands at 65535 cannot take one more entry: the field keeps its width,
    // so the rewrite is refused.
    if (!FitsIn(count, countSize))
        throw IsobmffError(IsobmffFault::OffsetFieldTooSmall);
    std::string grown = Grown(bytes, box, entries, payloadAt);
    // The old payload is copied whole, so the count lies as far into it as before; a replacement
    // of equal length shifts nothing.
    grown.replace(payloadAt + (countField - box.Payload), countSize, BigEndian(count, countSize));
    return grown;
}

// The iinf entries of added items, hidden from display as metadata items are.
std::string InfoEntries(const std::vector<AddedItem>& added)
{
    std::string entries;
    for (const AddedItem& item : added) {
        // ID 65535 still fits a version 2 entry with a 2-byte ID; 65536 needs version 3 with 4
        // bytes.
        const bool wideId = item.Id > 0xFFFF;
        std::string fields = BigEndian(item.Id, wideId ? 4 : 2) + BigEndian(0, 2);  // no protection
        // The explicit length 5 keeps the zero byte after the type, which is the empty item name;
        // without it the literal would end at "Exif". A mime item's content type needs its own
        // terminator.
        fields += item.Exif ? std::string("Exif\0", 5) : std::string("mime\0", 5) + std::string(XmpContentType) + '\0';
        const std::string payload = FullBoxPayload(wideId ? 3 : 2, 1, fields);
        entries += BoxHeader(FourCc("infe"), payload.size()) + payload;
    }
    return entries;
}

// The iloc entries of added items, each one extent in the file, and where
// their fields lie counted from the first entry.
std::string LocationEntries(const ItemLocations& iloc, const std::vector<AddedItem>& added,
                            std::vector<AddedFields>& fields)
{
    // An added item needs a length field and at least one field to hold its position, the offset
    // or else the base offset.
    if (iloc.LengthSize == 0 || (iloc.OffsetSize == 0 && iloc.BaseOffsetSize == 0))
        throw IsobmffError(IsobmffFault::OffsetFieldTooSmall);
    std::string entries;
    for (const AddedItem& item : added) {
        if (!FitsIn(item.Id, iloc.IdSize()))
            throw IsobmffError(IsobmffFault::OffsetFieldTooSmall);
        AddedFields entry;
        entries += BigEndian(item.Id, iloc.IdSize());
        if (iloc.Version >= 1)
            entries += BigEndian(0, 2);  // construction_method 0: in the file
        entries += BigEndian(0, 2);      // data_reference_index 0: this file
        // Each position is taken just before its field is appended. In version 1 with 4-byte base,
        // offset and length fields and no index, the first entry has them at 6, 12 and 16 and
        // takes 20 bytes, so the second entry's base lies at 26.
        entry.Base = {entries.size(), iloc.BaseOffsetSize};
        entries += BigEndian(0, iloc.BaseOffsetSize);
        entries += BigEndian(1, 2);  // one extent
        if (iloc.Version >= 1)
            entries += BigEndian(0, iloc.IndexSize);
        entry.Offset = {entries.size(), iloc.OffsetSize};
        entries += BigEndian(0, iloc.OffsetSize);
        entry.Length = {entries.size(), iloc.LengthSize};
        entries += BigEndian(0, iloc.LengthSize);
        fields.push_back(entry);
    }
    return entries;
}

// The cdsc references from added items to the primary item.
std::string ReferenceBoxes(const std::vector<AddedItem>& added, std::uint32_t primary, std::size_t idSize)
{
    std::string boxes;
    for (const AddedItem& item : added) {
        // All references in one iref share an ID width, so an existing box with 2-byte IDs cannot
        // take item 65536.
        if (!FitsIn(item.Id, idSize) || !FitsIn(primary, idSize))
            throw IsobmffError(IsobmffFault::OffsetFieldTooSmall);
        const std::string payload = BigEndian(item.Id, idSize) + BigEndian(1, 2) + BigEndian(primary, idSize);
        boxes += BoxHeader(Cdsc, payload.size()) + payload;
    }
    return boxes;
}

}  // namespace

void SetField(std::string& bytes, NewField field, std::uint64_t value)
{
    // Checked before the write, so a refused value leaves the bytes untouched.
    if (!FitsIn(value, field.Size))
        throw IsobmffError(IsobmffFault::OffsetFieldTooSmall);
    bytes.replace(field.At, field.Size, BigEndian(value, field.Size));
}

RebuiltMeta RebuildMeta(const HeifFile& file, const std::vector<AddedItem>& added)
{
    const std::string_view old = file.MetaBytes;
    const HeifMeta& meta = file.Meta;
    std::string children;
    std::uint64_t ilocPayloadAt = 0;
    std::uint64_t entriesAt = 0;
    std::vector<AddedFields> entryFields;
    for (const Box& child : meta.Children) {
        // For a child copied as it is, this is its old header's length; the growing helpers
        // overwrite it.
        std::uint64_t payloadAt = child.Payload - child.Begin;
        if (added.empty()
            || (child.Type != FourCc("iinf") && child.Type != FourCc("iloc") && child.Type != FourCc("iref"))) {
            // Existing items may move even when none is added, so the iloc position is needed here
            // too. It is taken before the append, while children.size() is still where this box
            // begins.
            if (child.Type == FourCc("iloc"))
                ilocPayloadAt = children.size() + payloadAt;
            children += old.substr(child.Begin, child.End - child.Begin);
        } else if (child.Type == FourCc("iinf")) {
            children += WithEntries(old, child, meta.Infos.CountField, meta.Infos.CountSize(),
                                    meta.Infos.Items.size() + added.size(), InfoEntries(added), payloadAt);
        } else if (child.Type == FourCc("iloc")) {
            const ItemLocations& iloc = meta.Locations;
            const std::string entries = LocationEntries(iloc, added, entryFields);
            const std::string grown = WithEntries(old, child, iloc.CountField, iloc.CountSize(),
                                                  iloc.Items.size() + added.size(), entries, payloadAt);
            ilocPayloadAt = children.size() + payloadAt;
            // New entries follow the old payload directly: with 100 bytes of children before it,
            // an 8-byte header and a 40-byte payload, the payload begins at 108 and the entries at
            // 148.
            entriesAt = ilocPayloadAt + (child.End - child.Payload);
            children += grown;
        } else {
            children +=
                Grown(old, child, ReferenceBoxes(added, meta.PrimaryItem, meta.References->IdSize()), payloadAt);
        }
    }
    if (!added.empty() && !meta.References) {
        // The caller numbers added items upwards, so the last has the largest ID. The version must
        // agree with the ID size passed below.
        const int version = added.back().Id > 0xFFFF || meta.PrimaryItem > 0xFFFF ? 1 : 0;
        const std::string payload =
            FullBoxPayload(version, 0, ReferenceBoxes(added, meta.PrimaryItem, version == 0 ? 2 : 4));
        children += BoxHeader(FourCc("iref"), payload.size()) + payload;
    }
    // A meta box to the end of the file would take in data appended after it.
    const Box::SizeForm form = meta.Meta.Form == Box::SizeForm::ToEnd ? Box::SizeForm::Compact : meta.Meta.Form;
    RebuiltMeta rebuilt;
    rebuilt.Bytes = BoxHeader(FourCc("meta"), FullBoxFields + children.size(), form);
    // The old version and flags are kept; they are part of the size given to the header.
    rebuilt.Bytes += old.substr(meta.Meta.Payload, FullBoxFields);
    const std::uint64_t childrenAt = rebuilt.Bytes.size();
    rebuilt.Bytes += children;
    rebuilt.IlocPayloadAt = childrenAt + ilocPayloadAt;
    // The loop works on a copy, so it is shifted before it is stored.
    for (AddedFields fields : entryFields) {
        for (NewField* field : {&fields.Base, &fields.Offset, &fields.Length})
            field->At += childrenAt + entriesAt;
        rebuilt.Added.push_back(fields);
    }
    return rebuilt;
}

}  // namespace notaline
