// SPDX-License-Identifier: MIT
// The description edits on arbitrary blocks, the edits that change a field
// where it lies (never the description module's rebuild). Input layout as
// fuzz_captions: the first byte picks the block (0 EXIF, 1 XMP, 2 Photoshop
// resources, by its value modulo 3) and, by its top bit, whether the text is
// set or taken out; the rest is the block.
//
// The oracle: an edit never reads past the block; it refuses only with a
// fault of its block's kind, or an EXIF it cannot change without another
// field reading otherwise; what it gives
// reads back with the text in the field it wrote, or without the field
// where the text was taken out.
#include "ScratchFolder.h"

#include "captions/Captions.h"
#include "captions/ExifDescriptionEdit.h"
#include "captions/IptcDescriptionEdit.h"
#include "captions/XmpDescriptionEdit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace notaline;
using fuzz::Fail;

// Text that needs escaping in XML and a character set in IPTC.
constexpr std::string_view Text = "Fish & <chips>\r\n\"caf\xC3\xA9\"";

enum class BlockKind { Exif, Xmp, Photoshop };

std::optional<std::string> Edited(BlockKind kind, const std::string& block, std::string_view text)
{
    switch (kind) {
    case BlockKind::Exif:
        return ExifWithDescription(block, text);
    case BlockKind::Xmp:
        // None is the module's to rebuild: the packet stays for the oracle.
        return XmpPacketEditedInPlace(block, text).value_or(block);
    default:
        return PhotoshopWithDescription(block, text);
    }
}

std::optional<std::string> FieldOf(BlockKind kind, const PhotoCaptions& captions)
{
    switch (kind) {
    case BlockKind::Exif:
        return captions.ImageDescription;
    case BlockKind::Xmp:
        return captions.XmpDescription;
    default:
        return captions.CaptionAbstract;
    }
}

MetadataBlocks Blocks(BlockKind kind, std::optional<std::string> block)
{
    MetadataBlocks blocks;
    (kind == BlockKind::Exif ? blocks.Exif : kind == BlockKind::Xmp ? blocks.Xmp : blocks.Photoshop) = std::move(block);
    return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string block(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view text = data[0] & 0x80 ? std::string_view() : Text;
    const BlockKind kinds[] = {BlockKind::Exif, BlockKind::Xmp, BlockKind::Photoshop};
    const CaptionFault faults[] = {CaptionFault::DamagedExif, CaptionFault::DamagedXmp, CaptionFault::DamagedIptc};
    const int pick = data[0] % 3;
    const BlockKind kind = kinds[pick];

    const PhotoCaptions before = ReadCaptions(Blocks(kind, block));
    std::optional<std::string> edited;
    try {
        edited = Edited(kind, block, text);
    } catch (const CaptionError& error) {
        if (error.Fault() != faults[pick] && error.Fault() != CaptionFault::ExifNotRewritable)
            Fail("a fault of another kind than the block's");
        return 0;
    }
    if (!before.Damage.empty())
        Fail("an edit of a block a read finds damaged");
    const PhotoCaptions after = ReadCaptions(Blocks(kind, edited));
    if (!after.Damage.empty())
        Fail("the edit gave a block a read finds damaged");
    const bool written = kind != BlockKind::Photoshop || before.HasIptc;
    const bool unchangedForm = kind == BlockKind::Xmp && edited == block;
    if (written && !unchangedForm && FieldOf(kind, after) != (text.empty() ? std::nullopt : std::optional(text)))
        Fail("the field does not read back as written");
    return 0;
}
