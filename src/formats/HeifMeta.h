// SPDX-License-Identifier: MIT
#pragma once

#include "formats/IsobmffBoxes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// Where an item's data lies (iloc's construction_method).
enum class ItemConstruction {
    FileOffset = 0,  // in the file, from its first byte
    ItemData = 1,    // in meta's idat box, from its payload's first byte
    ItemOffset = 2,  // in other items' data
};

// One piece of an item's data, and where its fields lie in the meta box's
// bytes, for a rewrite to set them in place.
struct ItemExtent {
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;  // 0: to the end of the data
    std::uint64_t OffsetField = 0;
    std::uint64_t LengthField = 0;
};

// One item's entry in iloc.
struct ItemLocation {
    std::uint32_t Id = 0;
    ItemConstruction Construction = ItemConstruction::FileOffset;
    std::uint16_t DataReference = 0;  // 0: this file
    std::uint64_t BaseOffset = 0;
    std::uint64_t BaseOffsetField = 0;
    std::vector<ItemExtent> Extents;
};

// The iloc box: its version and field sizes, which a rewrite keeps.
struct ItemLocations {
    Box Where;
    int Version = 0;
    std::size_t OffsetSize = 0;
    std::size_t LengthSize = 0;
    std::size_t BaseOffsetSize = 0;
    std::size_t IndexSize = 0;  // versions 1 and 2 alone have extent indexes
    std::uint64_t CountField = 0;
    std::vector<ItemLocation> Items;

    std::size_t IdSize() const { return Version < 2 ? 2 : 4; }
    std::size_t CountSize() const { return Version < 2 ? 2 : 4; }
};

// One item's entry in iinf.
struct ItemInfo {
    std::uint32_t Id = 0;
    std::uint32_t Type = 0;
    std::string ContentType;      // of a 'mime' item
    std::string ContentEncoding;  // of a 'mime' item; empty for none
};

// The iinf box.
struct ItemInfos {
    Box Where;
    int Version = 0;
    std::uint64_t CountField = 0;
    std::vector<ItemInfo> Items;

    std::size_t CountSize() const { return Version == 0 ? 2 : 4; }
};

// One reference box in iref: `From` refers to the items `To` by `Type`.
struct ItemReference {
    std::uint32_t Type = 0;
    std::uint32_t From = 0;
    std::vector<std::uint32_t> To;
};

// The iref box, where the file has one.
struct ItemReferences {
    Box Where;
    int Version = 0;
    std::vector<ItemReference> References;

    std::size_t IdSize() const { return Version == 0 ? 2 : 4; }
};

// A file-level meta box of a picture, parsed, in the coordinates of its own
// bytes (the box begins at 0).
struct HeifMeta {
    Box Meta;
    std::vector<Box> Children;
    std::uint32_t PrimaryItem = 0;
    ItemInfos Infos;
    ItemLocations Locations;
    std::optional<ItemReferences> References;
    std::optional<Box> ItemDataBox;  // idat
    // The largest ID an item or an entity group has: they share one space.
    std::uint32_t LargestId = 0;

    const ItemLocation* LocationOf(std::uint32_t id) const;
};

// Parses the meta box that `meta` holds whole. An IsobmffError: NotHeif
// without a picture handler, SecondBox for a box that comes twice, DamagedBox
// and DamagedItems for boxes and entries that do not parse, name an item
// twice or lack the primary item, the item table or the locations.
HeifMeta ParseHeifMeta(std::string_view meta);

}  // namespace notaline
