// SPDX-License-Identifier: MIT
#include "core/PicturesAhead.h"

#include "support/CommentSegment.h"
#include "support/ErrorMessage.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace notaline {
namespace {

using test::MakeJpeg;
using test::TempDir;
using test::WriteBytes;

class PicturesAheadTest : public ::testing::Test {
protected:
    std::string Photo(const std::string& name, int width)
    {
        const std::string path = dir.file(name);
        WriteBytes(path, MakeJpeg({.width = width, .height = 8}));
        return path;
    }

    TempDir dir;
    std::atomic<int> decodesEnded = 0;
    PicturesAhead pictures{[this] { ++decodesEnded; }};
    const Size shown{PaneMaxWidth, PaneMaxHeight};
};

TEST_F(PicturesAheadTest, NeighboursAreDecodedOnceAndOnlyTheLastThreeHeldAreKept)
{
    const std::string a = Photo("a.jpg", 10);
    const std::string b = Photo("b.jpg", 20);
    const std::string c = Photo("c.jpg", 30);

    const auto open = std::make_shared<JpegPicture>(JpegPicture::Load(a));
    pictures.Hold(a, open, {b}, shown);
    EXPECT_EQ(*pictures.Find(a), open);
    const std::shared_ptr<JpegPicture> ahead = *pictures.Find(b);
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(ahead->Decoded());
    EXPECT_EQ(ahead->Width(), 20);
    EXPECT_EQ(pictures.Find(c), std::nullopt);

    // A step to b: a, the photo left, is kept as b's neighbour, c is decoded.
    pictures.Hold(b, ahead, {c, a}, shown);
    EXPECT_EQ(*pictures.Find(b), ahead);
    EXPECT_EQ(*pictures.Find(a), open);
    EXPECT_EQ((*pictures.Find(c))->Width(), 30);

    // A jump elsewhere drops them all.
    pictures.Hold(c, *pictures.Find(c), {}, shown);
    EXPECT_EQ(pictures.Find(a), std::nullopt);
    EXPECT_EQ(pictures.Find(b), std::nullopt);
}

// The photo named at the start is decoded before the pane exists; opening it
// with the pane still empty keeps that decode, which the pane takes later.
TEST_F(PicturesAheadTest, TheOpenPhotosOwnDecodeStaysHeldWhileThePaneHasNoPicture)
{
    const std::string first = Photo("first.jpg", 10);
    const std::string next = Photo("next.jpg", 20);
    pictures.Hold({}, nullptr, {first}, shown);
    pictures.Hold(first, nullptr, {next}, shown);
    const std::optional<std::shared_ptr<JpegPicture>> taken = pictures.Find(first);
    ASSERT_NE(taken, std::nullopt);
    ASSERT_NE(*taken, nullptr);
    EXPECT_TRUE((*taken)->Decoded());
    EXPECT_EQ((*taken)->Width(), 10);

    // Once the pane has it, a step drops it as any other.
    pictures.Hold(next, *pictures.Find(next), {}, shown);
    EXPECT_EQ(pictures.Find(first), std::nullopt);
}

TEST_F(PicturesAheadTest, ALoadErrorIsRaisedWhenFoundAndADecodeErrorStaysWithThePicture)
{
    const std::string missing = dir.file("missing.jpg");
    const std::string empty = dir.file("empty.jpg");
    WriteBytes(empty, "");
    pictures.Hold(Photo("open.jpg", 10), nullptr, {missing, empty}, shown);

    EXPECT_EQ(test::ErrorMessage([&] { (void)pictures.Find(missing); }).rfind("Cannot open file", 0), 0u);
    const std::shared_ptr<JpegPicture> broken = *pictures.Find(empty);
    EXPECT_TRUE(broken->Decoded());
    EXPECT_EQ(broken->DecodeError(), "JPEG error #42");
}

TEST_F(PicturesAheadTest, AFileChangedSinceItWasReadIsReadAnewUnlessOnlyItsCommentWasSaved)
{
    const std::string open = Photo("open.jpg", 10);
    const std::string next = Photo("next.jpg", 20);
    pictures.Hold(open, nullptr, {next}, shown);
    ASSERT_NE(pictures.Find(next), std::nullopt);
    WriteBytes(next, MakeJpeg({.width = 30, .height = 8}));  // copied over, or still being copied in
    EXPECT_EQ(pictures.Find(next), std::nullopt);

    pictures.Hold(open, nullptr, {next}, shown);
    ASSERT_EQ((*pictures.Find(next))->Width(), 30);
    WriteBytes(next,
               test::Hex("FF D8") + test::CommentSegment("saved") + MakeJpeg({.width = 30, .height = 8}).substr(2));
    pictures.KeepAfterRewrite(next);
    ASSERT_NE(pictures.Find(next), std::nullopt);
    EXPECT_EQ((*pictures.Find(next))->Width(), 30);
}

TEST_F(PicturesAheadTest, TheThumbnailStandsInOnlyWhileThePictureIsDecodingAndItsEndIsTold)
{
    const std::string photo = dir.file("thumbnail.jpg");
    WriteBytes(photo, MakeJpeg({.width = 64, .height = 48, .app1 = test::ExifWithThumbnail(1, MakeJpeg({}))}));
    EXPECT_EQ(pictures.StandIn(photo), nullptr) << "not held";
    pictures.Hold({}, nullptr, {photo}, shown);
    // The stand-in, or null when the decode has ended already.
    if (const std::shared_ptr<const PictureStandIn> standIn = pictures.StandIn(photo))
        EXPECT_EQ(standIn->FullWidth, 64);
    ASSERT_TRUE(pictures.Find(photo));
    EXPECT_EQ(pictures.StandIn(photo), nullptr) << "decoded";
    EXPECT_EQ(decodesEnded, 1);
}

TEST_F(PicturesAheadTest, APictureIsDecodedReducedToWhatThePaneShowsAtMost)
{
    // 3200 x 2400 is drawn at most 362 x 272, which one eighth, 400 x 300,
    // still covers; at twice the density 725 x 544, which needs a quarter.
    const std::string large = dir.file("large.jpg");
    WriteBytes(large, MakeJpeg({.width = 3200, .height = 2400}));
    pictures.Hold(Photo("open.jpg", 10), nullptr, {large}, shown);
    EXPECT_EQ((*pictures.Find(large))->Width(), 400);
    EXPECT_EQ((*pictures.Find(large))->FullWidth(), 3200);

    pictures.Hold(Photo("other.jpg", 10), nullptr, {large}, {2 * PaneMaxWidth, 2 * PaneMaxHeight});
    EXPECT_EQ((*pictures.Find(large))->Width(), 800) << "decoded anew for the denser screen";
}

}  // namespace
}  // namespace notaline
