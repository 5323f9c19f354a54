// SPDX-License-Identifier: MIT
#include "formats/PngMetadata.h"

#include "formats/PngText.h"

#include <string_view>

namespace notaline {

namespace {

// What begins the block of an EXIF raw profile, ahead of the TIFF structure.
constexpr std::string_view ExifProfileHead{"Exif\0\0", 6};

bool StartsPicture(std::string_view type)
{
    return type == "IDAT" || type == "acTL" || type == "fcTL";
}

// Loads the chunk through PngChunkData, so the CRC is checked even where the keyword turns out to
// be none of ours. A chunk whose keyword is unknown or already served changes nothing in the
// layout.
void TakeText(FileBytes& bytes, const PngChunk& chunk, PngLayout& layout)
{
    const std::string data = PngChunkData(bytes, chunk);
    const std::string_view keyword = PngTextKeyword(data);
    // Claims a slot for this chunk, or says no where an earlier one has it. As it stands behind
    // the keyword test and ahead of ReadPngText, the text of a repeated chunk is never decoded.
    const auto take = [&](std::optional<PngChunk>& where) {
        if (where)
            return false;
        where = chunk;
        return true;
    };
    if (keyword == PngXmpKeyword && take(layout.Xmp)) {
        layout.Blocks.Xmp = ReadPngText(chunk.Type, data);
    } else if (keyword == PngDescriptionKeyword && take(layout.Description)) {
        layout.Blocks.FormatText = ReadPngText(chunk.Type, data);
    } else if (keyword == PngCommentKeyword && take(layout.Comment)) {
        layout.Blocks.Comment = ReadPngText(chunk.Type, data);
    } else if (keyword == PngIptcProfileKeyword && !layout.Photoshop) {
        std::string text = ReadPngText(chunk.Type, data);
        // The slot is filled only once the profile parses, so an unreadable one leaves it open to
        // a later chunk of the same keyword.
        if (std::optional<std::string> block = ReadRawProfile(text)) {
            layout.Photoshop = chunk;
            layout.Blocks.Photoshop = std::move(block);
            layout.PhotoshopProfile = std::move(text);
        }
    } else if ((keyword == PngExifProfileKeyword || keyword == "Raw profile type APP1") && !layout.Exif) {
        std::string text = ReadPngText(chunk.Type, data);
        const std::optional<std::string> block = ReadRawProfile(text);
        // The head decides whether the profile is EXIF at all. It is cut off so that Blocks.Exif
        // has the same form as from an eXIf chunk; PngEdits puts it back.
        if (block && block->starts_with(ExifProfileHead)) {
            layout.Exif = chunk;
            layout.Blocks.Exif = block->substr(ExifProfileHead.size());
            layout.ExifProfile = std::move(text);
            layout.ExifProfileKeyword = keyword;
        }
    }
}

// Without an old chunk the removed range is empty, which makes the edit an insertion at
// `insertAt`. With an old chunk, an empty `chunk` takes it out.
void AddEdit(const std::optional<PngChunk>& old, std::uint64_t insertAt, std::string chunk,
             std::vector<SegmentEdit>& edits)
{
    const SegmentRange removed = old ? old->Place : SegmentRange{insertAt, insertAt};
    edits.push_back({removed, std::move(chunk), 0});
}

}  // namespace

PngLayout ReadPngLayout(FileBytes& bytes)
{
    PngLayout layout;
    for (const PngChunk& chunk : WalkPngChunks(bytes)) {
        // 0 can stand for "not set yet" because the signature fills the file's first bytes. IEND
        // serves where no picture chunk came before it, and the walk returns only with an IEND, so
        // the offset is always set.
        if (layout.NewChunksAt == 0 && (StartsPicture(chunk.Type) || chunk.Type == "IEND"))
            layout.NewChunksAt = chunk.Place.Begin;
        // The first eXIf wins over a raw profile found earlier, while TakeText ignores a profile
        // that comes later. The profile fields must be cleared along with it, as PngEdits tells
        // the two sources apart by whether ExifProfile is empty.
        if (chunk.Type == "eXIf" && !(layout.Exif && layout.Exif->Type == "eXIf")) {
            layout.Exif = chunk;
            layout.Blocks.Exif = PngChunkData(bytes, chunk);
            layout.ExifProfile.clear();
            layout.ExifProfileKeyword.clear();
        } else if (IsPngTextChunk(chunk.Type)) {
            TakeText(bytes, chunk, layout);
        }
    }
    return layout;
}

std::vector<SegmentEdit> PngEdits(const PngLayout& layout, const MetadataBlocks& now)
{
    const MetadataBlocks& old = layout.Blocks;
    const std::uint64_t at = layout.NewChunksAt;
    std::vector<SegmentEdit> edits;
    if (now.Exif != old.Exif) {
        std::string chunk;
        if (now.Exif && layout.ExifProfile.empty())
            chunk = PngChunkOf("eXIf", *now.Exif);
        else if (now.Exif)
            chunk = PngTextChunk(layout.ExifProfileKeyword,
                                 RawProfileText(layout.ExifProfile, std::string(ExifProfileHead) + *now.Exif),
                                 layout.Exif->Type);
        AddEdit(layout.Exif, at, std::move(chunk), edits);
    }
    if (now.Xmp != old.Xmp)
        AddEdit(layout.Xmp, at, now.Xmp ? PngXmpChunk(*now.Xmp) : std::string(), edits);
    // Without an old profile chunk a new IPTC block is not written, as PngContainer::Room says.
    if (now.Photoshop != old.Photoshop && layout.Photoshop) {
        const std::string text = now.Photoshop ? RawProfileText(layout.PhotoshopProfile, *now.Photoshop) : "";
        AddEdit(layout.Photoshop, at,
                now.Photoshop ? PngTextChunk(PngIptcProfileKeyword, text, layout.Photoshop->Type) : std::string(),
                edits);
    }
    const auto text = [&](const std::optional<std::string>& before, const std::optional<std::string>& after,
                          const std::optional<PngChunk>& chunk, std::string_view keyword) {
        // Compares optionals, so an absent text and an empty one differ: the first removes the
        // chunk, the second writes one with no text.
        if (before == after)
            return;
        AddEdit(chunk, at, after ? PngTextChunk(keyword, *after, chunk ? chunk->Type : "") : std::string(), edits);
    };
    text(old.FormatText, now.FormatText, layout.Description, PngDescriptionKeyword);
    text(old.Comment, now.Comment, layout.Comment, PngCommentKeyword);
    // The edits were gathered by kind of block, but PlanRewrite goes through them in file order.
    // The sort is stable, so new chunks sharing one offset stay in the order EXIF, XMP,
    // description, comment.
    return WithMoreEdits({}, std::move(edits));
}

}  // namespace notaline
