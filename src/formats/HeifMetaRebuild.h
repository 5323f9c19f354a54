// SPDX-License-Identifier: MIT
#pragma once

#include "formats/HeifFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace notaline {

// The meta box of a HEIF rewritten for the items it gains: iinf, iloc and
// iref take the new items' entries in the forms the file already uses, and
// every other child keeps its bytes. The file offsets are set afterwards,
// once the rewrite (formats/HeifRewrite.h) knows where each item's data goes.

// A metadata item this rewrite adds, and its data.
struct AddedItem {
    std::uint32_t Id = 0;
    bool Exif = false;
    std::string Data;
};

// A field of iloc in the new meta box's bytes, set once every place is known.
struct NewField {
    std::uint64_t At = 0;
    std::size_t Size = 0;
};

// The fields of an added item's iloc entry.
struct AddedFields {
    NewField Base;
    NewField Offset;
    NewField Length;
};

// Sets an iloc field; a value its field cannot hold is refused.
void SetField(std::string& bytes, NewField field, std::uint64_t value);

// The meta box's new bytes: every child as it was but iinf, iloc and iref,
// which take the added items' entries; iloc's offsets still to be set.
struct RebuiltMeta {
    std::string Bytes;
    std::uint64_t IlocPayloadAt = 0;  // where the old iloc's payload now begins
    std::vector<AddedFields> Added;

    // Where a field of the old iloc lies in the new bytes.
    NewField Old(const HeifFile& file, std::uint64_t oldAt, std::size_t size) const
    {
        return {IlocPayloadAt + (oldAt - file.Meta.Locations.Where.Payload), size};
    }
};

RebuiltMeta RebuildMeta(const HeifFile& file, const std::vector<AddedItem>& added);

}  // namespace notaline
