// SPDX-License-Identifier: MIT
#include "captions/DescriptionWriter.h"

#include "captions/CaptionError.h"
#include "captions/ExifDescriptionEdit.h"
#include "captions/IptcDescriptionEdit.h"
#include "captions/XmpDescriptionEdit.h"
#include "captions/XmpModuleRebuild.h"

namespace notaline {
namespace {

// Builds a photo's metadata blocks anew with a given description. Each block passes through
// Described, which asks the format's room first, calls that block's builder and then checks the
// size of the result. XMP is edited in place where possible and goes to the module only when that
// edit gives nothing. DescriptionRewrite wraps the result for a container's plan.
std::optional<std::string> XmpWithDescription(const std::optional<std::string>& packet, std::string_view text)
{
    if (!packet && text.empty())
        return packet;
    if (std::optional<std::string> edited = XmpPacketEditedInPlace(packet, text))
        return edited;
    return XmpRebuiltByModule(packet, text);
}

// The old text is ignored, as the description replaces it whole.
std::optional<std::string> FormatTextWithDescription(const std::optional<std::string>&, std::string_view text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// One block with the description, where the format has room for it: built
// by `build`, and checked against that room when it changed.
std::optional<std::string> Described(const std::optional<std::string>& block, std::string_view text,
                                     const BlockSpace& space,
                                     std::optional<std::string> (*build)(const std::optional<std::string>&,
                                                                         std::string_view))
{
    // The format cannot hold this block, or the photo lacks it and the format cannot add one, so
    // the builder is never called.
    if (space.Largest == 0 || (!block && !space.Added))
        return block;
    std::optional<std::string> built = build(block, text);
    // Only a changed block is measured: one already over the limit passes if the builder returns
    // it as it was.
    if (built != block && built && built->size() > space.Largest)
        throw CaptionError(CaptionFault::SegmentTooLong);
    return built;
}

// The text up to a NUL byte, which no description field can hold.
std::string_view WithoutNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

MetadataBlocks BlocksWithDescription(const MetadataBlocks& blocks, std::string_view text, const BlockRoom& room)
{
    // Cut once before the builders run, so that all the blocks get the same text; one that starts
    // with NUL counts as empty and removes the fields.
    text = WithoutNul(text);
    MetadataBlocks described = blocks;
    described.Exif = Described(blocks.Exif, text, room.Exif, ExifWithDescription);
    described.Xmp = Described(blocks.Xmp, text, room.Xmp, XmpWithDescription);
    described.Photoshop = Described(blocks.Photoshop, text, room.Photoshop, PhotoshopWithDescription);
    described.FormatText = Described(blocks.FormatText, text, room.FormatText, FormatTextWithDescription);
    return described;
}

BlockRewrite DescriptionRewrite(const Container& container, std::string_view text)
{
    const MetadataBlocks& old = container.Blocks();
    BlockRewrite rewrite{BlocksWithDescription(old, text, container.Room())};
    const std::optional<std::string>& exif = rewrite.Blocks.Exif;
    // Asked only when EXIF exists before and after and its bytes differ; an added, removed or
    // unchanged block leaves the member at its default.
    if (old.Exif && exif && *exif != *old.Exif)
        rewrite.ExifKeptInPlace = ExifKeptInPlace(*old.Exif, *exif);
    return rewrite;
}

}  // namespace notaline
