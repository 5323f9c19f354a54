// SPDX-License-Identifier: MIT
#include "formats/PngMetadata.h"

#include "formats/PngText.h"
#include "platform/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace notaline {
namespace {

using test::TempDir;
using namespace std::string_literals;

// Builds PNGs chunk by chunk and checks the chunk walk, the reading of metadata into a PngLayout,
// the edits planned from it and the text chunk codecs. The editing tests run a full circle:
// ReadPngLayout gives the present blocks, a changed copy goes to PngEdits, PngFile::Edited applies
// the result in memory, and the new bytes are read again. A layout's edits hold offsets into the
// PNG it was read from, so they must be applied to that same PNG.
std::string Png(std::initializer_list<std::string> chunks)
{
    std::string png(PngSignature);
    for (const std::string& chunk : chunks)
        png += chunk;
    return png;
}

// The length of 13 is given outright because the data starts with a zero byte, which would
// otherwise end the string at once.
const std::string Header = PngChunkOf("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\0\0\0\0", 13));
// Not real compressed data; these tests check chunks and their CRCs, and the picture is never
// decoded.
const std::string Picture = PngChunkOf("IDAT", "pixels");
const std::string End = PngChunkOf("IEND", "");

// The PNG's bytes seen through a file, as a read and a save see them.
class PngFile {
public:
    explicit PngFile(const std::string& bytes)
        : path_(dir_.write("photo.png", bytes)),
          file_(FileDescriptor::OpenForReading(path_)),
          bytes_(file_, bytes.size()),
          content_(bytes)
    {
    }

    FileBytes& Bytes() { return bytes_; }

    // The file's bytes once `edits` are made.
    std::string Edited(const std::vector<SegmentEdit>& edits) const
    {
        // Each piece is its new bytes followed by a range copied from the original; joined in
        // order, the pieces make up the whole edited file.
        std::string out;
        for (const RewritePiece& piece : PlanRewrite(content_.size(), edits).Pieces)
            out += piece.Bytes + content_.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
        return out;
    }

private:
    // Members are initialised in this order whatever the constructor lists: the directory, the
    // file written in it, the descriptor, then the reader over it.
    TempDir dir_;
    std::string path_;
    FileDescriptor file_;
    FileBytes bytes_;
    std::string content_;
};

PngLayout LayoutOf(const std::string& bytes)
{
    // The file and its directory are gone once this returns, so callers rely on the layout's
    // blocks not pointing back into them.
    PngFile file(bytes);
    return ReadPngLayout(file.Bytes());
}

std::vector<std::string> ChunkTypes(const std::string& bytes)
{
    PngFile file(bytes);
    std::vector<std::string> types;
    // Reading the data of each chunk throws on a wrong CRC, so a list of types from an edited PNG
    // also shows that its chunks are intact.
    for (const PngChunk& chunk : WalkPngChunks(file.Bytes())) {
        (void)PngChunkData(file.Bytes(), chunk);  // every CRC right
        types.push_back(chunk.Type);
    }
    return types;
}

std::string Tiff()
{
    return std::string("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14);
}

std::string Xmp(const std::string& description)
{
    // The description goes in unescaped, so it must be plain text without markup characters.
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:description><rdf:Alt>"
           "<rdf:li xml:lang='x-default'>"
           + description + "</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(PngChunks, DamagedChainsAreRefusedSayingWhere)
{
    std::string lengthPastEnd = Png({Header, Picture, End});
    // The length is four big-endian bytes, and index 3 is the lowest: 13 becomes 100, more than
    // all that follows the signature.
    lengthPastEnd[PngSignature.size() + 3] = 100;  // IHDR's length
    std::string hugeLength = Png({Header, Picture, End});
    // Setting the top bit gives 0x8000000D, above the PNG limit of 2^31 - 1, which must be
    // reported as such and not merely as running past the end.
    hugeLength[PngSignature.size()] = '\x80';
    std::string badType = Png({Header, Picture, End});
    // Four length bytes come first, so index 5 is the second letter of the type: "IHDR" becomes
    // "I1DR".
    badType[PngSignature.size() + 5] = '1';
    // Ten bytes of IDAT remain: its length, its type and two of its six data bytes.
    const std::string cutShort = Png({Header, Picture, End}).substr(0, PngSignature.size() + Header.size() + 10);
    const std::string noEnd = Png({Header, Picture});
    const struct {
        std::string Bytes;
        std::string Says;
    } cases[] = {{lengthPastEnd, "runs past the end"},
                 {hugeLength, "over the format's limit"},
                 {badType, "not four letters"},
                 {cutShort, "runs past the end"},
                 {noEnd, "without IEND"}};
    for (const auto& damaged : cases) {
        PngFile file(damaged.Bytes);
        try {
            (void)WalkPngChunks(file.Bytes());
            ADD_FAILURE() << damaged.Says;
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::DamagedPhoto);
            // The error kind is the same for every row, so the text is what shows that the right
            // check fired.
            EXPECT_NE(error.Detail().find(damaged.Says), std::string::npos) << error.Detail();
        }
    }
}

TEST(PngChunks, ACaptionChunkWhoseCrcIsWrongIsRefused)
{
    std::string comment = PngTextChunk("Comment", "hello");
    // A chunk ends with its CRC, so flipping one bit of the last byte spoils the checksum and
    // leaves the data as it was.
    comment.back() ^= 1;
    try {
        (void)LayoutOf(Png({Header, comment, Picture, End}));
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), ErrorKind::DamagedPhoto);
        EXPECT_NE(error.Detail().find("CRC"), std::string::npos);
    }
}

TEST(PngLayout, ReadsEveryBlockFromItsChunk)
{
    const std::string iptc = "8BIM\x04\x04\0\0\0\0\0\x05\x1c\x02\x78\0\0\0"s;
    const std::string profile = RawProfileText("\nIPTC profile", iptc);
    const PngLayout layout =
        LayoutOf(Png({Header, PngChunkOf("eXIf", Tiff()), PngXmpChunk(Xmp("from xmp")),
                      PngTextChunk("Description", "caf\xC3\xA9"), PngTextChunk("Comment", "\xE6\x97\xA5", "zTXt"),
                      PngTextChunk(PngIptcProfileKeyword, profile, "zTXt"), Picture, End}));
    EXPECT_EQ(layout.Blocks.Exif, Tiff());
    EXPECT_EQ(layout.Blocks.Xmp, Xmp("from xmp"));
    // Text comes back as UTF-8 even though the tEXt chunk stores it as Latin-1.
    EXPECT_EQ(layout.Blocks.FormatText, "caf\xC3\xA9");
    EXPECT_EQ(layout.Blocks.Comment, "\xE6\x97\xA5");
    EXPECT_EQ(layout.Blocks.Photoshop, iptc);
    EXPECT_EQ(layout.Description->Type, "tEXt");  // Latin-1 fits a tEXt
    // A zTXt was asked for above, but that type is Latin-1 too, so the chunk was written as iTXt
    // instead.
    EXPECT_EQ(layout.Comment->Type, "iTXt");      // CJK does not
}

TEST(PngLayout, TakesExifFromImageMagicksRawProfileWhereThereIsNoExifChunk)
{
    // The profile carries "Exif\0\0" ahead of the TIFF bytes; the layout must give the TIFF
    // without it.
    const std::string profile = RawProfileText("\nexif", "Exif\0\0"s + Tiff());
    const std::string png = Png({Header, PngTextChunk(PngExifProfileKeyword, profile, "zTXt"), Picture, End});
    PngFile file(png);
    const PngLayout layout = ReadPngLayout(file.Bytes());
    ASSERT_EQ(layout.Blocks.Exif, Tiff());
    MetadataBlocks now = layout.Blocks;
    now.Exif = Tiff() + "more";
    const std::string edited = file.Edited(PngEdits(layout, now));
    EXPECT_EQ(LayoutOf(edited).Blocks.Exif, now.Exif);
    // The changed EXIF goes back into the zTXt profile it came from, and no eXIf chunk is added
    // beside it.
    EXPECT_EQ(ChunkTypes(edited), (std::vector<std::string>{"IHDR", "zTXt", "IDAT", "IEND"}));
}

TEST(PngEdits, NewChunksGoAheadOfThePictureAndAnimationEveryOtherChunkKept)
{
    const std::string animation = PngChunkOf("acTL", std::string(8, '\1'));
    const std::string frame = PngChunkOf("fcTL", std::string(26, '\2'));
    const std::string frameData = PngChunkOf("fdAT", std::string(10, '\3'));
    const std::string colours = PngChunkOf("PLTE", "abc");
    const std::string png = Png({Header, colours, animation, frame, Picture, frameData, End});
    PngFile file(png);
    const PngLayout layout = ReadPngLayout(file.Bytes());
    MetadataBlocks now = layout.Blocks;
    now.Exif = Tiff();
    now.Xmp = Xmp("new");
    now.Comment = "\xD0\x9F\xD1\x80\xD0\xB8";  // Cyrillic: an iTXt
    now.FormatText = "plain";
    const std::string edited = file.Edited(PngEdits(layout, now));
    EXPECT_EQ(ChunkTypes(edited), (std::vector<std::string>{"IHDR", "PLTE", "eXIf", "iTXt", "tEXt", "iTXt", "acTL",
                                                            "fcTL", "IDAT", "fdAT", "IEND"}));
    // Comparing whole runs of bytes on both sides of the insertion shows that the four new chunks
    // are the only difference.
    const std::string kept = animation + frame + Picture + frameData + End;
    EXPECT_TRUE(edited.ends_with(kept));
    EXPECT_TRUE(edited.starts_with(Png({Header, colours})));
    const PngLayout after = LayoutOf(edited);
    EXPECT_EQ(after.Blocks, now);
}

TEST(PngEdits, ReplaceEachChunkWhereItLiesAndTakeOutWhatIsGone)
{
    const std::string time = PngChunkOf("tIME", "1234567");
    // The Description lies behind IDAT, so the layout has to look past the picture to find it;
    // otherwise the reset below would leave it in the file.
    const std::string png = Png({Header, PngTextChunk("Comment", "old", "zTXt"), time, PngXmpChunk(Xmp("old")), Picture,
                                 PngTextChunk("Description", "after the picture"), End});
    PngFile file(png);
    const PngLayout layout = ReadPngLayout(file.Bytes());
    MetadataBlocks now = layout.Blocks;
    now.Comment = "new";
    now.Xmp = Xmp("new");
    now.FormatText.reset();
    const std::string edited = file.Edited(PngEdits(layout, now));
    // The comment keeps both its place and its zTXt type, and the tEXt behind the picture is gone.
    EXPECT_EQ(ChunkTypes(edited), (std::vector<std::string>{"IHDR", "zTXt", "tIME", "iTXt", "IDAT", "IEND"}));
    // The new XMP must sit directly between the untouched tIME and IDAT, with IEND right after the
    // picture.
    EXPECT_NE(edited.find(time + PngXmpChunk(Xmp("new")) + Picture + End), std::string::npos);
    EXPECT_EQ(LayoutOf(edited).Blocks, now);
    // Asking for the blocks already there plans nothing.
    EXPECT_TRUE(PngEdits(layout, layout.Blocks).empty());
}

TEST(PngText, DamagedTextChunksAreRefused)
{
    // In turn: no zero after the keyword, data that does not inflate, a compression flag of 2
    // where iTXt allows 0 or 1, and a language tag with no closing zero.
    const struct {
        std::string Type;
        std::string Data;
    } cases[] = {{"tEXt", "no keyword end"},
                 {"zTXt", "Comment\0\0not deflate"s},
                 {"iTXt", "Comment\0\2\0\0\0"s},
                 {"iTXt", "Comment\0\0\0no language end"s}};
    for (const auto& damaged : cases)
        EXPECT_THROW((void)ReadPngText(damaged.Type, damaged.Data), Error) << damaged.Data;
}

TEST(PngText, RawProfilesRoundTrip)
{
    std::string block;
    // The cast wraps after 255, so the block holds every byte value and then 0 to 43 again.
    for (int i = 0; i < 300; ++i)
        block += static_cast<char>(i);
    // The first argument is an existing profile: its name line is kept, while its old length 3 and
    // hex digits give way to the new block's.
    const std::string text = RawProfileText("\nIPTC profile\n      3\n010203\n", block);
    EXPECT_TRUE(text.starts_with("\nIPTC profile\n     300\n000102"));
    EXPECT_EQ(ReadRawProfile(text), block);
    // The length line promises 10 bytes but the hex holds two, so there is no answer rather than a
    // short block.
    EXPECT_EQ(ReadRawProfile("\nshort\n 10\n0102\n"), std::nullopt);
    EXPECT_EQ(ReadRawProfile("no profile"), std::nullopt);
}

}  // namespace
}  // namespace notaline
