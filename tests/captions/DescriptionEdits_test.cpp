// SPDX-License-Identifier: MIT
#include "captions/DescriptionWriter.h"

#include "captions/CaptionError.h"
#include "formats/JpegContainer.h"
#include "support/CaptionPhotos.h"
#include "support/CommentSegment.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace notaline {
namespace {

using test::CaptionLayout;

// Tags a description rewrite may change besides the description's own. The
// XMP is edited where it lies, so its toolkit's name stays.
const std::set<std::string> ChangedOnPurpose = {"ImageDescription", "Description",       "Caption-Abstract",
                                                "IPTCDigest",       "CurrentIPTCDigest", "ExifByteOrder"};

// Every tag exiftool lists but the file's own and those changed on purpose;
// only those of `group` where one is named.
std::multiset<std::string> OtherTags(const std::string& path, const std::string& group = "")
{
    return test::ExiftoolTags(path, ChangedOnPurpose, group);
}

std::string Field(const std::string& tag, const std::string& path)
{
    std::string out = test::Exiftool({"-s3", "-" + tag}, path);
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

bool HasIptc(CaptionLayout layout)
{
    return layout == CaptionLayout::Iptc || layout == CaptionLayout::Several || layout == CaptionLayout::IptcLate;
}

class DescriptionRewrite : public ::testing::TestWithParam<CaptionLayout> {
protected:
    test::TempDir dir;
    const std::string original = dir.file("original.jpg");
    const std::string path = dir.file("photo.jpg");

    void SetUp() override { test::MakeCaptionPhoto(original, GetParam()); }

    // The photo with `text` as its description, built from the blocks of the
    // one before and spliced in.
    void Describe(const std::string& before, const std::string& text)
    {
        const std::string jpeg = test::ReadBytes(before);
        const MetadataBlocks blocks = BlocksWithDescription(test::CaptionBlocksOf(jpeg), text, JpegBlockRoom());
        test::WriteBytes(path, test::WithCaptionBlocks(jpeg, blocks));
    }

    void ExpectEverythingElseKept()
    {
        EXPECT_EQ(OtherTags(path), OtherTags(original));
        EXPECT_EQ(test::Exiftool({"-b", "-ThumbnailImage"}, path), test::Exiftool({"-b", "-ThumbnailImage"}, original));
        EXPECT_EQ(Field("Warning", path), "");
    }
};

// Every reader finds the new text where it looks; every other tag, the
// MakerNote and the thumbnail stay as they were.
TEST_P(DescriptionRewrite, WritesEveryDescriptionAndKeepsTheRest)
{
    for (const std::string text :
         {"Gr\xC3\xBC\xC3\x9F"
          "e aus K\xC3\xB6ln \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC",
          "A longer description, written over the first one to see it is not left behind", "Short"}) {
        Describe(text == "Short" ? path : original, text);
        EXPECT_EQ(Field("MWG:Description", path), text);
        EXPECT_EQ(Field("EXIF:ImageDescription", path), text);
        EXPECT_EQ(Field("XMP-dc:Description", path), text);
        EXPECT_EQ(Field("IPTC:Caption-Abstract", path), HasIptc(GetParam()) ? text : "");
        ExpectEverythingElseKept();
    }
}

// Saves in a row do not grow the EXIF: the one written before is replaced.
TEST_P(DescriptionRewrite, SavesInARowKeepTheirSize)
{
    Describe(original, "First");
    Describe(path, "Other");
    const auto size = test::ReadBytes(path).size();
    Describe(path, "Third");
    EXPECT_EQ(test::ReadBytes(path).size(), size);
}

// An empty text takes out exactly the description fields.
TEST_P(DescriptionRewrite, EmptyTextRemovesTheDescription)
{
    Describe(original, "Something");
    Describe(path, "");
    EXPECT_EQ(Field("MWG:Description", path), "");
    EXPECT_EQ(Field("EXIF:ImageDescription", path), "");
    EXPECT_EQ(Field("XMP-dc:Description", path), "");
    EXPECT_EQ(Field("IPTC:Caption-Abstract", path), "");
    ExpectEverythingElseKept();
}

INSTANTIATE_TEST_SUITE_P(Layouts, DescriptionRewrite, ::testing::ValuesIn(test::EveryCaptionLayout),
                         [](const auto& info) { return std::string(test::CaptionLayoutName(info.param)); });

// A block that already holds the text comes back byte for byte.
TEST(DescriptionBlocks, UnchangedWhereTheTextIsThere)
{
    test::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    test::MakeCaptionPhoto(path, CaptionLayout::Several);
    const MetadataBlocks once =
        BlocksWithDescription(test::CaptionBlocksOf(test::ReadBytes(path)), "Same", JpegBlockRoom());
    EXPECT_EQ(BlocksWithDescription(once, "Same", JpegBlockRoom()), once);
}

// An ASCII packet in UTF-16, big-endian, as XMP allows, its header's
// "begin" holding the byte order mark as readers look for it.
std::string Utf16(std::string_view packet)
{
    const auto units = [](std::string_view ascii) {
        std::string out;
        for (const char c : ascii)
            out += std::string{'\0', c};
        return out;
    };
    std::string out = units(packet);
    const std::string begin = units("begin='");
    return out.insert(out.find(begin) + begin.size(), "\xFE\xFF");
}

// XMP packets as other writers lay them out. Those whose description is in
// the form of language alternatives are edited where they lie; the others
// are rebuilt by the description module, whose toolkit then names itself.
TEST(DescriptionBlocks, XmpFormsAreWrittenAndKeepTheRest)
{
    constexpr std::string_view Rdf = R"(xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#")";
    constexpr std::string_view Dc = R"(xmlns:dc="http://purl.org/dc/elements/1.1/")";
    const auto packet = [&](std::string_view description) {
        return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/' "
               "x:xmptk='Another writer'><rdf:RDF "
               + std::string(Rdf) + "><rdf:Description rdf:about='' " + std::string(Dc)
               + "><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Title</rdf:li></rdf:Alt></dc:title>"
               + std::string(description) + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
    };
    const struct {
        const char* name;
        std::string packet;
        bool rebuilt;
    } cases[] = {
        {"no description", packet(""), false},
        {"x-default and another language",
         packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Old</rdf:li>"
                "<rdf:li xml:lang='de'>Alt</rdf:li></rdf:Alt></dc:description>"),
         false},
        {"another language only",
         packet("<dc:description>\n <rdf:Alt>\n  <rdf:li xml:lang='de'>Alt</rdf:li>\n </rdf:Alt>\n</dc:description>"),
         false},
        {"an item without a language",
         packet("<dc:description><rdf:Alt><rdf:li>Old</rdf:li></rdf:Alt></dc:description>"), false},
        {"an empty item", packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'/></rdf:Alt></dc:description>"),
         false},
        {"prefixes of its own",
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'><r:RDF xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
         "<r:Description r:about='' xmlns:d='http://purl.org/dc/elements/1.1/'><d:creator><r:Seq><r:li>Someone</r:li>"
         "</r:Seq></d:creator></r:Description></r:RDF></x:xmpmeta>",
         false},
        {"two x-default items",
         packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>One</rdf:li>"
                "<rdf:li xml:lang='x-default'>Two</rdf:li></rdf:Alt></dc:description>"),
         true},
        {"a plain value", packet("<dc:description>Old</dc:description>"), true},
        {"UTF-16",
         Utf16(packet("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Old</rdf:li></rdf:Alt>"
                      "</dc:description>")),
         false},
        {"an attribute",
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF " + std::string(Rdf) + "><rdf:Description rdf:about='' "
             + std::string(Dc) + " dc:description='Old'/></rdf:RDF></x:xmpmeta>",
         true},
    };
    const std::string text = "Fish & <chips> \"quoted\" \xC3\xA0 la carte";
    for (const auto& [name, xmp, rebuilt] : cases) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const std::string before = dir.file("before.jpg");
        const std::string after = dir.file("after.jpg");
        const std::string jpeg = test::MakeJpeg({.width = 8, .height = 8});
        test::WriteBytes(before, test::WithCaptionBlocks(jpeg, {.Xmp = xmp}));
        try {
            const MetadataBlocks blocks =
                BlocksWithDescription(test::CaptionBlocksOf(test::ReadBytes(before)), text, JpegBlockRoom());
            test::WriteBytes(after, test::WithCaptionBlocks(jpeg, blocks));
        } catch (const CaptionError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }

        EXPECT_EQ(Field("XMP-dc:Description", after), text);
        EXPECT_EQ(Field("XMP-x:XMPToolkit", after) != Field("XMP-x:XMPToolkit", before), rebuilt);
        std::multiset<std::string> others = OtherTags(after, "XMP");
        std::multiset<std::string> othersBefore = OtherTags(before, "XMP");
        for (auto* tags : {&others, &othersBefore})
            std::erase_if(*tags, [](const std::string& line) { return line.find("XMPToolkit") != std::string::npos; });
        EXPECT_EQ(others, othersBefore);
        EXPECT_EQ(Field("Warning", after), "");
    }
}

TEST(DescriptionBlocks, TooLongForItsBlock)
{
    try {
        BlocksWithDescription({}, std::string(70000, 'x'), JpegBlockRoom());
        ADD_FAILURE() << "built a segment over 64 KiB";
    } catch (const CaptionError& error) {
        EXPECT_EQ(error.Fault(), CaptionFault::SegmentTooLong);
    }
}

}  // namespace
}  // namespace notaline
