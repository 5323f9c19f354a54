// SPDX-License-Identifier: MIT
#include "description/DescriptionSegments.h"

#include "captions/CaptionError.h"
#include "support/CaptionPhotos.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace notaline {
namespace {

using test::CaptionLayout;

// Tags a description rewrite may change besides the description's own.
const std::set<std::string> ChangedOnPurpose = {"ImageDescription",  "Description", "Caption-Abstract", "IPTCDigest",
                                                "CurrentIPTCDigest", "XMPToolkit",  "ExifByteOrder"};

// Every tag exiftool lists, one line each, but the file's own and those
// changed on purpose.
std::multiset<std::string> OtherTags(const std::string& path)
{
    std::istringstream lines(test::Exiftool({"-a", "-G1", "-s", "-x", "System:all", "-x", "ExifTool:all"}, path));
    std::multiset<std::string> tags;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string group, name;
        fields >> group >> name;
        if (!ChangedOnPurpose.contains(name))
            tags.insert(line);
    }
    return tags;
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

    // The photo with `text` as its description, built from the segments of
    // the one before and spliced in.
    void Describe(const std::string& before, const std::string& text)
    {
        const std::string jpeg = test::ReadBytes(before);
        const CaptionSegments segments = WithDescription(test::CaptionSegmentsOf(jpeg), text);
        test::WriteBytes(path, test::WithCaptionSegments(jpeg, segments));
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

// A segment that already holds the text comes back byte for byte.
TEST(DescriptionSegments, UnchangedWhereTheTextIsThere)
{
    test::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    test::MakeCaptionPhoto(path, CaptionLayout::Several);
    const CaptionSegments once = WithDescription(test::CaptionSegmentsOf(test::ReadBytes(path)), "Same");
    EXPECT_EQ(WithDescription(once, "Same"), once);
}

TEST(DescriptionSegments, TooLongForItsSegment)
{
    try {
        WithDescription({}, std::string(70000, 'x'));
        ADD_FAILURE() << "built a segment over 64 KiB";
    } catch (const CaptionError& error) {
        EXPECT_EQ(error.Fault(), CaptionFault::SegmentTooLong);
    }
}

}  // namespace
}  // namespace notaline
