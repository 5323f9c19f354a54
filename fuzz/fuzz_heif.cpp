// SPDX-License-Identifier: MIT
// The HEIF container on arbitrary files: its read, and a rewrite that gives
// it a new EXIF structure and XMP packet. Input: the whole file.
//
// The oracle: the read and the plan either refuse with an IsobmffError (or a
// read error for data that ends early) or succeed, never reading past the
// input (the sanitizers see to that); a plan's edits are in file order and
// apart; the rewritten file reads back with the new blocks, and every other
// item's data is the same as before.
#include "ScratchFolder.h"

#include "formats/HeifFile.h"
#include "formats/HeifRewrite.h"
#include "formats/IsobmffError.h"
#include "formats/RewritePlan.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using namespace notaline;

const std::string NewTiff = std::string("MM\0*\0\0\0\x08\0\x01\x01\x3B\0\x02\0\0\0\x03Me\0\0\0\0\0\0", 26);
const std::string NewXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";

// Every item's data but the metadata items', by ID; an item whose data
// cannot be read has none.
std::map<std::uint32_t, std::string> OtherItems(const HeifFile& file, const std::string& bytes)
{
    std::map<std::uint32_t, std::string> items;
    for (const ItemLocation& item : file.Meta.Locations.Items) {
        if ((file.Exif && item.Id == file.Exif->Id) || (file.Xmp && item.Id == file.Xmp->Id))
            continue;
        try {
            items[item.Id] = ItemData(file, item, ReadFrom(bytes));
        } catch (const IsobmffError&) {
        }
    }
    return items;
}

std::string Applied(const std::string& old, const std::vector<SegmentEdit>& edits)
{
    std::uint64_t after = 0;
    for (const SegmentEdit& edit : edits) {
        if (edit.Removed.Begin < after || edit.Removed.End < edit.Removed.Begin || edit.Removed.End > old.size())
            fuzz::Fail("edits out of order, overlapping or outside the file");
        after = edit.Removed.End;
    }
    std::string bytes;
    for (const RewritePiece& piece : PlanRewrite(old.size(), edits).Pieces)
        bytes += piece.Bytes + old.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string old(reinterpret_cast<const char*>(data), size);
    HeifFile before;
    std::vector<SegmentEdit> edits;
    try {
        before = ReadHeifFile(ReadFrom(old), old.size());
        BlocksOf(before);
        edits = HeifBlockEdits(before, {NewTiff, NewXmp});
    } catch (const IsobmffError&) {
        return 0;
    } catch (const Error& error) {
        if (error.Kind() != ErrorKind::ReadFailed)
            fuzz::Fail("an error other than a refusal or data that ends early");
        return 0;
    }
    const std::string bytes = Applied(old, edits);
    HeifFile after;
    try {
        after = ReadHeifFile(ReadFrom(bytes), bytes.size());
        if (BlocksOf(after) != HeifBlocks{NewTiff, NewXmp})
            fuzz::Fail("the rewritten file does not hold the new blocks");
    } catch (const Error&) {
        fuzz::Fail("the rewritten file does not read back");
    }
    if (OtherItems(after, bytes) != OtherItems(before, old))
        fuzz::Fail("another item's data changed");
    return 0;
}
