// SPDX-License-Identifier: MIT
#include "formats/WebpContainer.h"

#include "formats/WebpChunks.h"
#include "platform/Error.h"

#include <limits>

namespace notaline {

namespace {

// Presents a WebP file as metadata blocks and plans the byte edits that rewrite them.
// OpenWebpContainer walks the RIFF chunks, takes out the EXIF and XMP data, and keeps in a
// WebpLayout where their chunks lie. PlanEdits later compares the wanted blocks with those read
// and turns each difference into a chunk replaced, inserted or removed. The extended header's edit
// follows from the wanted blocks, and the RIFF size comes last because it sums the growth of the
// other edits. The explicit length here keeps the two NULs, which a plain C string would lose.
constexpr std::string_view ExifHead{"Exif\0\0", 6};
// The largest block a chunk's size field holds, with room left for the rest
// of the form.
constexpr std::size_t LargestChunk = 0x7FFFFFFF;

// What a rewrite needs to know of the form besides its blocks.
struct WebpLayout {
    WebpChunks Form;
    std::optional<RiffChunk> Extended;  // the VP8X header
    std::optional<RiffChunk> Exif;
    std::optional<RiffChunk> Xmp;
    std::string ExifPrefix;    // "Exif\0\0" where the EXIF chunk had it
    std::string ExtendedData;  // the VP8X header's data
    std::string PictureStart;  // the first bytes of a simple file's bitstream
    std::string PictureType;   // VP8 or VP8L, of a simple file
};

std::optional<SegmentRange> PlaceOf(const std::optional<RiffChunk>& chunk)
{
    return chunk ? std::optional(chunk->Place) : std::nullopt;
}

// Writes the low 32 bits, lowest byte first: 0x12345 goes out as 45 23 01 00. Higher bits are
// dropped silently, so RiffSizeEdit checks the range before it calls this.
void AppendLittleEndian32(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

class WebpContainer : public Container {
public:
    // The base is built before layout_, so its arguments read the layout while it is still whole.
    // The last one is the file offset of the EXIF data past its prefix: 106 for chunk data at 100
    // with the 6-byte prefix, 0 without an EXIF chunk.
    WebpContainer(MetadataBlocks blocks, WebpLayout layout)
        : Container(std::move(blocks),
                    {std::nullopt, PlaceOf(layout.Exif), PlaceOf(layout.Xmp), std::nullopt, std::nullopt,
                     layout.Exif ? layout.Exif->DataBegin() + layout.ExifPrefix.size() : 0}),
          layout_(std::move(layout))
    {
    }

    BlockRoom Room() const override { return {{}, {LargestChunk, true}, {LargestChunk, true}, {}, {}}; }

    std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const override
    {
        const MetadataBlocks& old = Blocks();
        const MetadataBlocks& now = wanted.Blocks;
        if (now.Exif == old.Exif && now.Xmp == old.Xmp)
            return {};
        const std::uint64_t formEnd = layout_.Form.End();
        std::vector<SegmentEdit> edits;
        if (now.Exif != old.Exif) {
            const std::uint64_t at = layout_.Xmp ? layout_.Xmp->Place.Begin : formEnd;
            // The prefix found on opening goes back ahead of the data; a file that had no EXIF
            // chunk gets none. An unwanted block gives an empty string, which removes the chunk.
            Replace(layout_.Exif, at, now.Exif ? RiffChunkOf("EXIF", layout_.ExifPrefix + *now.Exif) : "", edits);
        }
        if (now.Xmp != old.Xmp) {
            const std::uint64_t at = layout_.Exif ? layout_.Exif->Place.End : formEnd;
            Replace(layout_.Xmp, at, now.Xmp ? RiffChunkOf("XMP ", *now.Xmp) : "", edits);
        }
        ExtendedHeaderEdit(now, edits);
        edits = WithMoreEdits({}, std::move(edits));
        // The size edit is computed from the finished list, header edit included, and goes to the
        // front because its bytes 4 to 8 lie ahead of every chunk.
        edits.insert(edits.begin(), RiffSizeEdit(edits));
        return edits;
    }

private:
    static void Replace(const std::optional<RiffChunk>& old, std::uint64_t insertAt, std::string chunk,
                        std::vector<SegmentEdit>& edits)
    {
        // Without an old chunk the removed range is empty, which makes the edit a pure insertion
        // at insertAt; with one, insertAt is ignored.
        edits.push_back({old ? old->Place : SegmentRange{insertAt, insertAt}, std::move(chunk), 0});
    }

    // The extended header's flags set to what the file will hold; for a
    // simple file that gains a block, the header made.
    void ExtendedHeaderEdit(const MetadataBlocks& now, std::vector<SegmentEdit>& edits) const
    {
        int flags = layout_.Extended ? static_cast<unsigned char>(layout_.ExtendedData[0]) : 0;
        // Only the EXIF and XMP bits are recomputed; the header's other flags pass through as
        // read.
        flags = (flags & ~(VP8XExifFlag | VP8XXmpFlag)) | (now.Exif ? VP8XExifFlag : 0) | (now.Xmp ? VP8XXmpFlag : 0);
        if (layout_.Extended) {
            if (flags == static_cast<unsigned char>(layout_.ExtendedData[0]))
                return;
            std::string data = layout_.ExtendedData;
            data[0] = static_cast<char>(flags);
            return Replace(layout_.Extended, 0, RiffChunkOf("VP8X", data), edits);
        }
        if (!now.Exif && !now.Xmp)
            return;
        // A file without a usable VP8X chunk has no stored canvas, so size and alpha must come
        // from the picture's first bytes.
        const std::optional<WebpCanvas> canvas = CanvasOfBitstream(layout_.PictureType, layout_.PictureStart);
        if (!canvas)
            throw Error(ErrorKind::LayoutNotWritable, {}, 0,
                        "its picture's size cannot be read from its bitstream for the WebP extended header");
        flags |= canvas->Alpha ? VP8XAlphaFlag : 0;
        edits.push_back({{RiffHeaderSize, RiffHeaderSize}, RiffChunkOf("VP8X", VP8XData(flags, *canvas)), 0});
    }

    SegmentEdit RiffSizeEdit(const std::vector<SegmentEdit>& edits) const
    {
        // Signed, because a rewrite may shrink the file: a 40-byte chunk replaced by 100 bytes
        // adds 60, and one removed outright adds -40.
        std::int64_t grown = 0;
        for (const SegmentEdit& edit : edits)
            grown += static_cast<std::int64_t>(edit.Inserted.size())
                     - static_cast<std::int64_t>(edit.Removed.End - edit.Removed.Begin);
        const std::int64_t size = std::int64_t{layout_.Form.RiffSize} + grown;
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw Error(ErrorKind::LayoutNotWritable, {}, 0, "the WebP file would grow past the 4 GiB RIFF holds");
        std::string field;
        AppendLittleEndian32(field, static_cast<std::uint64_t>(size));
        return {{4, 8}, field, 0};
    }

    WebpLayout layout_;
};

}  // namespace

bool IsWebpHead(std::string_view head)
{
    // The length test comes first so that substr is not asked for a position past the end of a
    // short head. Bytes 4 to 7, the RIFF size, are not looked at.
    return head.size() >= RiffHeaderSize && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP";
}

std::unique_ptr<Container> OpenWebpContainer(FileBytes& bytes)
{
    WebpLayout layout;
    layout.Form = WalkWebpChunks(bytes);
    MetadataBlocks blocks;
    const auto take = [&](std::optional<RiffChunk>& slot, const RiffChunk& chunk) {
        // The first chunk of a type wins. A repeated one is left out of the blocks and the layout,
        // so no edit touches it.
        if (slot)
            return false;
        slot = chunk;
        return true;
    };
    for (const RiffChunk& chunk : layout.Form.Chunks) {
        // The take call stands last in the condition because it fills the slot; a VP8X chunk under
        // 10 bytes must not claim it.
        if (chunk.Type == "VP8X" && chunk.Size >= 10 && take(layout.Extended, chunk)) {
            layout.ExtendedData = RiffChunkData(bytes, chunk);
        } else if (chunk.Type == "EXIF" && take(layout.Exif, chunk)) {
            std::string data = RiffChunkData(bytes, chunk);
            if (data.starts_with(ExifHead)) {
                layout.ExifPrefix = ExifHead;
                data.erase(0, ExifHead.size());
            }
            blocks.Exif = std::move(data);
        } else if (chunk.Type == "XMP " && take(layout.Xmp, chunk)) {
            blocks.Xmp = RiffChunkData(bytes, chunk);
        } else if ((chunk.Type == "VP8 " || chunk.Type == "VP8L") && layout.PictureType.empty()) {
            layout.PictureType = chunk.Type;
            bytes.Seek(chunk.DataBegin());
            // The minimum keeps the read inside a chunk shorter than 10 bytes.
            layout.PictureStart = bytes.Read(std::min<std::uint32_t>(chunk.Size, 10));
        }
    }
    return std::make_unique<WebpContainer>(std::move(blocks), std::move(layout));
}

}  // namespace notaline
