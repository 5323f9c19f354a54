// SPDX-License-Identifier: MIT
#include "formats/WebpContainer.h"

#include "formats/WebpChunks.h"
#include "platform/Error.h"
#include "support/ContainerEdit.h"
#include "support/FormatPhotos.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::FormatPhoto;

// A TIFF structure with one IFD0 entry, ImageDescription "webp".
const std::string Tiff("II*\0\x08\0\0\0\x01\0\x0E\x01\x02\0\x05\0\0\0\x1A\0\0\0\0\0\0\0webp\0", 31);
// The description differs from the one in Tiff, so each check shows which of the two blocks
// exiftool read it from.
const std::string Packet =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:description><rdf:Alt><rdf:li "
    "xml:lang='x-default'>from xmp</rdf:li></rdf:Alt></dc:description></rdf:Description>"
    "</rdf:RDF></x:xmpmeta>";

// Joins the two tags so that one comparison covers both. Held against the original's own result, a
// warning that the source photo already gave passes, and a new one or a changed size fails.
std::string Info(const std::string& path)
{
    return test::ExiftoolTag("Warning", path) + "|" + test::ExiftoolTag("ImageSize", path);
}

// `dir` stands first because the three paths are initialised from it.
class WebpRewrite : public ::testing::TestWithParam<FormatPhoto> {
protected:
    test::TempDir dir;
    const std::string original = dir.file("original.webp");
    const std::string edited = dir.file("edited.webp");
    const std::string again = dir.file("again.webp");

    void SetUp() override { test::MakeFormatPhoto(original, GetParam()); }
};

// Whatever a simple, extended or animated file held, the EXIF and the XMP go
// in and out again with the picture, every other tag and the RIFF size kept
// right, as exiftool and dwebp read the file.
TEST_P(WebpRewrite, BlocksGoInAndOutWithEverythingElseKept)
{
    test::RewriteThroughContainer(original, edited, [](MetadataBlocks& blocks) {
        blocks.Exif = Tiff;
        blocks.Xmp = Packet;
    });
    EXPECT_EQ(test::ExiftoolTag("IFD0:ImageDescription", edited), "webp");
    EXPECT_EQ(test::ExiftoolTag("XMP-dc:Description", edited), "from xmp");
    EXPECT_EQ(Info(edited), Info(original));
    EXPECT_EQ(test::PixelDigest(edited), test::PixelDigest(original));
    // A simple file has no header with flags, so finding them also shows that it became an
    // extended one.
    const std::string flags = test::ExiftoolTag("WebP_Flags", edited);
    EXPECT_NE(flags.find("EXIF"), std::string::npos) << flags;
    EXPECT_NE(flags.find("XMP"), std::string::npos) << flags;

    // Starts from `edited`, so the blocks taken out are the ones that the first pass put in.
    test::RewriteThroughContainer(edited, again, [](MetadataBlocks& blocks) {
        blocks.Exif.reset();
        blocks.Xmp.reset();
    });
    EXPECT_EQ(test::ExiftoolTag("IFD0:ImageDescription", again), "");
    EXPECT_EQ(test::ExiftoolTag("XMP-dc:Description", again), "");
    // An empty answer passes too: the check holds whether the file keeps a header without the flag
    // or has no such header at all.
    EXPECT_EQ(test::ExiftoolTag("WebP_Flags", again).find("EXIF"), std::string::npos);
    EXPECT_EQ(test::PixelDigest(again), test::PixelDigest(original));
    EXPECT_EQ(test::ExiftoolTag("Warning", again), "");
}

TEST_P(WebpRewrite, AChangedBlockKeepsEveryOtherTag)
{
    test::RewriteThroughContainer(original, edited, [](MetadataBlocks& blocks) {
        // One space before the closing tag changes the packet but no tag value. It also makes the
        // packet one byte longer, which flips whether its chunk needs the RIFF pad byte. A packet
        // without that closing tag would make insert() throw.
        if (blocks.Xmp)
            blocks.Xmp->insert(blocks.Xmp->find("</x:xmpmeta>"), " ");
        else
            blocks.Xmp = Packet;
    });
    std::set<std::string> before = test::TagsBesidesDescription(original);
    std::set<std::string> after = test::TagsBesidesDescription(edited);
    // A simple file becomes an extended one, whose header exiftool lists.
    const auto outside = [](const std::string& tag) {
        // The space in "FileType " leaves tags such as FileTypeExtension in the comparison, and
        // "[XMP" without its closing bracket also takes in groups such as XMP-dc.
        return tag.starts_with("[RIFF]") || tag.starts_with("[XMP") || tag.find("FileType ") != std::string::npos;
    };
    std::erase_if(before, outside);
    std::erase_if(after, outside);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Info(edited), Info(original));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebpRewrite,
                         ::testing::Values(FormatPhoto::WebpLossy, FormatPhoto::WebpLossless, FormatPhoto::WebpTagged,
                                           FormatPhoto::WebpAnimated));

TEST(WebpChunks, DamagedFormsAreRefused)
{
    const std::string picture = RiffChunkOf("VP8L", "\x2F\x01\x02\x03\x04\x05");
    // The size is passed apart from the chunks so that a case can state a wrong one. It is written
    // low byte first and counts what follows it: the four bytes of "WEBP" and the chunks, 4 + 14 =
    // 18 for the whole picture.
    const auto form = [](const std::string& chunks, std::uint32_t size) {
        std::string riff = "RIFF";
        for (int i = 0; i < 4; ++i)
            riff += static_cast<char>(size >> (8 * i) & 0xFF);
        return riff + "WEBP" + chunks;
    };
    const std::string whole = form(picture, static_cast<std::uint32_t>(4 + picture.size()));
    std::string chunkPastForm = whole;
    // Offset 16 is the 12 bytes of the RIFF header plus the chunk's four-letter name, so this is
    // the low byte of the chunk size. It goes from 6 to 64 while the form's own size stays right.
    chunkPastForm[16] = '\x40';  // the picture's size
    const struct {
        std::string Bytes;
        std::string Says;
    } cases[] = {{form(picture, 4000), "past the end of the file"},
                 {chunkPastForm, "runs past the end of its RIFF form"},
                 {form(RiffChunkOf("EXIF", "x"), 4 + 10), "no picture"},
                 {whole.substr(0, whole.size() - 2), "past the end of the file"}};
    for (const auto& damaged : cases) {
        test::TempDir dir;
        const std::string path = dir.write("damaged.webp", damaged.Bytes);
        const FileDescriptor file = FileDescriptor::OpenForReading(path);
        FileBytes bytes(file, damaged.Bytes.size());
        try {
            (void)OpenWebpContainer(bytes);
            ADD_FAILURE() << damaged.Says;
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::DamagedPhoto);
            EXPECT_NE(error.Detail().find(damaged.Says), std::string::npos) << error.Detail();
        }
    }
}

TEST(WebpChunks, TheCanvasComesFromEitherBitstream)
{
    // A lossy key frame 300 x 200, a lossless picture 5 x 7 with alpha.
    const auto lossy = CanvasOfBitstream("VP8 ", std::string("\0\0\0\x9D\x01\x2A\x2C\x01\xC8\x00", 10));
    // The sizes are stored low byte first: 2C 01 is 0x012C = 300, C8 00 is 200. The explicit
    // length 10 keeps the zero bytes, at which a plain literal would end.
    ASSERT_TRUE(lossy);
    EXPECT_EQ(lossy->Width, 300u);
    EXPECT_EQ(lossy->Height, 200u);
    // Both sizes are stored less one in 14 bits each: 4 for the width 5, 6 for the height 7, then
    // the alpha bit at 28.
    const std::uint32_t bits = 4 | 6 << 14 | 1u << 28;
    std::string lossless = "\x2F";
    for (int i = 0; i < 4; ++i)
        lossless += static_cast<char>(bits >> (8 * i) & 0xFF);
    const auto canvas = CanvasOfBitstream("VP8L", lossless);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Width, 5u);
    EXPECT_EQ(canvas->Height, 7u);
    EXPECT_TRUE(canvas->Alpha);
    // Too few bytes for a frame header give an empty result, not an exception.
    EXPECT_FALSE(CanvasOfBitstream("VP8 ", "short"));
}

}  // namespace
}  // namespace notaline
