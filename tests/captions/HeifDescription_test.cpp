// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"

#include "formats/Container.h"
#include "formats/RewritePlan.h"
#include "platform/FileDescriptor.h"
#include "support/CaptionPhotos.h"
#include "support/HeifPhotos.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace notaline {
namespace {

using test::HeifLayout;

// Tags a description rewrite changes on purpose: the description's own, the
// byte order of an EXIF item made new, and where the picture data now lies.
const std::set<std::string> ChangedOnPurpose = {"ImageDescription", "Description", "ExifByteOrder", "MediaDataOffset",
                                                "MediaDataSize"};

std::multiset<std::string> OtherTags(const std::string& path)
{
    return test::ExiftoolTags(path, ChangedOnPurpose);
}

std::string Field(const std::string& tag, const std::string& path)
{
    std::string out = test::Exiftool({"-s3", "-use", "MWG", "-" + tag}, path);
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

// The photo's bytes once the edits are carried out, as the save does:
// the plan's pieces, new bytes and old ranges, one after the other.
std::string Rewritten(const std::string& path, const MoreEdits& more)
{
    const std::string old = test::ReadBytes(path);
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    const RewritePlan plan = PlanRewrite(old.size(), more(file, old.size()));
    std::string bytes;
    for (const RewritePiece& piece : plan.Pieces)
        bytes += piece.Bytes + old.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
    return bytes;
}

PhotoCaptions CaptionsOf(const std::string& path)
{
    return ReadPhotoCaptions(FileInFolder(path));
}

// The edits a save makes to write `text` as the description alone.
MoreEdits DescriptionOf(const std::string& text)
{
    return ContainerEdits(std::nullopt, text);
}

class HeifDescription : public ::testing::TestWithParam<HeifLayout> {
protected:
    void SetUp() override { test::MakeHeifPhoto(original, GetParam()); }

    test::TempDir dir;
    const std::string original = dir.file(test::HeifFileName(GetParam()));
    const std::string rewritten = dir.file("new-" + test::HeifFileName(GetParam()));
};

TEST_P(HeifDescription, IsWrittenWithEveryOtherTagAndPixelKept)
{
    const std::string text = "Ein neuer Text \xE2\x80\x93 \xC3\xBC & <b>";
    test::WriteBytes(rewritten, Rewritten(original, DescriptionOf(text)));

    EXPECT_EQ(Field("MWG:Description", rewritten), text);
    EXPECT_EQ(Field("XMP-dc:Description", rewritten), text);
    EXPECT_EQ(Field("IFD0:ImageDescription", rewritten), text);
    EXPECT_EQ(OtherTags(rewritten), OtherTags(original));
    EXPECT_EQ(test::HeifPixels(rewritten), test::HeifPixels(original));
    const PhotoCaptions captions = CaptionsOf(rewritten);
    EXPECT_EQ(captions.ImageDescription, text);
    EXPECT_EQ(captions.XmpDescription, text);
    EXPECT_TRUE(captions.Damage.empty());
}

TEST_P(HeifDescription, OfTheSameTextChangesNothing)
{
    const std::string text = "Twice the same";
    test::WriteBytes(rewritten, Rewritten(original, DescriptionOf(text)));
    const std::string once = test::ReadBytes(rewritten);
    EXPECT_EQ(Rewritten(rewritten, DescriptionOf(text)), once);
}

TEST_P(HeifDescription, OfAnEmptyTextTakesItOut)
{
    test::WriteBytes(rewritten, Rewritten(original, DescriptionOf("Soon gone")));
    const std::string cleared = dir.file("cleared-" + test::HeifFileName(GetParam()));
    test::WriteBytes(cleared, Rewritten(rewritten, DescriptionOf("")));
    EXPECT_EQ(Field("MWG:Description", cleared), "");
    EXPECT_EQ(Field("IFD0:ImageDescription", cleared), "");
    EXPECT_EQ(Field("XMP-dc:Description", cleared), "");
    EXPECT_EQ(test::HeifPixels(cleared), test::HeifPixels(original));
}

TEST_P(HeifDescription, ReadsWhatExiftoolReads)
{
    const PhotoCaptions captions = CaptionsOf(original);
    const std::string exif = Field("IFD0:ImageDescription", original);
    const std::string xmp = Field("XMP-dc:Description", original);
    EXPECT_EQ(captions.ImageDescription.value_or(""), exif);
    EXPECT_EQ(captions.XmpDescription.value_or(""), xmp);
}

// The content decides: a HEIC under a JPEG's name is opened as a HEIF,
// which holds EXIF and XMP items and no comment.
TEST(HeifContainer, IsChosenByContent)
{
    test::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    test::MakeHeifPhoto(path, HeifLayout::EncoderExif);
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    FileBytes bytes(file, test::ReadBytes(path).size());
    const std::unique_ptr<Container> container = OpenContainer(bytes);
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->Blocks().Exif);
    EXPECT_TRUE(container->Room().Xmp.Added);
    EXPECT_EQ(container->Room().Comment.Largest, 0U);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HeifDescription, ::testing::ValuesIn(test::EveryHeifLayout),
                         [](const auto& info) { return std::string(test::HeifLayoutName(info.param)); });

}  // namespace
}  // namespace notaline
