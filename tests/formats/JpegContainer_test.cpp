// SPDX-License-Identifier: MIT
#include "formats/JpegContainer.h"
#include "formats/Container.h"

#include "support/CommentSegment.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace notaline {
namespace {

using test::Hex;
using test::Picture;
using test::Segment;
using namespace std::string_literals;

// Assembles small JPEGs from segments and checks which metadata blocks the container finds, where
// it says they lie and which edits it plans for changed blocks. Each photo is written to a
// temporary file by OpenedPhoto and read back through FileBytes, so OpenContainer works as it
// would on a real file. The expected offsets are sums of the sizes of the same constants the photo
// was built from, so the order of the pieces in a photo and in its sums must agree.
const std::string Soi = Hex("FF D8");
const std::string Jfif = Segment(0xE0, "JFIF\0\1\1\0\0\1\0\1\0\0"s);
// The s suffix matters: without it the string would stop at the first zero byte. This is a
// big-endian header pointing to an empty directory at offset 8, 14 bytes in all.
const std::string Tiff = "MM\0\x2A\0\0\0\x08\0\0\0\0\0\0"s;
const std::string Packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
const std::string Resources = "8BIM\x04\x04\0\0\0\0\0\0"s;

std::string ExifSegment(const std::string& tiff)
{
    // EXIF and XMP share marker 0xE1, so the identifier at the start of the content is what tells
    // them apart.
    return Segment(0xE1, std::string(ExifIdentifier) + tiff);
}
std::string XmpSegment(const std::string& packet)
{
    return Segment(0xE1, std::string(XmpIdentifier) + packet);
}
std::string PhotoshopSegment(const std::string& resources)
{
    return Segment(0xED, std::string(PhotoshopIdentifier) + resources);
}

// A photo's bytes, open as a container would read them.
class OpenedPhoto {
public:
    explicit OpenedPhoto(const std::string& bytes)
    {
        test::WriteBytes(path_, bytes);
        file_ = FileDescriptor::OpenForReading(path_);
        // Made last, since it needs the open descriptor, which in turn needs the file to be
        // written first.
        bytes_ = std::make_unique<FileBytes>(file_, bytes.size());
    }
    std::unique_ptr<Container> Open() { return OpenContainer(*bytes_); }

private:
    // Declared ahead of path_, whose initialiser calls it. Destruction runs the other way, so the
    // reader and descriptor go before the directory.
    test::TempDir dir_;
    std::string path_ = dir_.file("photo");
    FileDescriptor file_;
    std::unique_ptr<FileBytes> bytes_;
};

TEST(JpegContainer, FindsTheFirstBlockOfEachKindWithoutItsIdentifier)
{
    const std::string comment = Segment(0xFE, "Hello");
    const std::string exif = ExifSegment(Tiff);
    // Fill bytes before a marker and a second EXIF, which readers ignore.
    const std::string photo = Soi + Jfif + comment + Hex("FF") + exif + XmpSegment(Packet) + ExifSegment("II*\0"s)
                              + PhotoshopSegment(Resources) + Picture;
    OpenedPhoto opened(photo);
    const auto container = opened.Open();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Blocks(), (MetadataBlocks{"Hello", Tiff, Packet, Resources, std::nullopt}));

    const BlockPlaces& places = container->Places();
    // The extra 1 is the fill byte: the segment's place starts at its own FF E1, not at the FF
    // before it.
    const std::uint64_t exifAt = Soi.size() + Jfif.size() + comment.size() + 1;
    ASSERT_TRUE(places.Exif && places.Comment && places.Xmp && places.Photoshop);
    EXPECT_EQ(places.Comment->Begin, Soi.size() + Jfif.size());
    EXPECT_EQ(places.Exif->Begin, exifAt);
    EXPECT_EQ(places.Exif->End, exifAt + exif.size());
    // The 4 is two marker bytes and two length bytes; the TIFF content follows the identifier.
    EXPECT_EQ(places.ExifContentAt, exifAt + 4 + ExifIdentifier.size());
    EXPECT_EQ(photo.substr(places.Xmp->Begin, 2), "\xFF\xE1");
}

TEST(JpegContainer, TheWalkEndsAtWhatIsNoWholeSegment)
{
    // Every row has an EXIF segment behind the stopping point, which must stay unseen, while the
    // XMP ahead of it is still reported. In the first row the length 0x4000 claims 16384 bytes,
    // far more than follow.
    const std::pair<const char*, std::string> cases[] = {
        {"a segment past the end", Soi + XmpSegment(Packet) + Hex("FF E1 40 00") + ExifSegment(Tiff)},
        {"the picture data", Soi + XmpSegment(Packet) + Hex("FF DA 00 02") + ExifSegment(Tiff)},
        {"a second start of image", Soi + XmpSegment(Packet) + Soi + ExifSegment(Tiff)},
    };
    for (const auto& [name, photo] : cases) {
        OpenedPhoto opened(photo);
        const auto container = opened.Open();
        ASSERT_NE(container, nullptr) << name;
        EXPECT_EQ(container->Blocks(), MetadataBlocks{.Xmp = Packet}) << name;
    }
}

TEST(JpegContainer, IsChosenByContentAlone)
{
    // No bytes, a start of image alone, a start of image with no marker after it, and a GIF
    // signature all give a null container.
    for (const std::string& data : {""s, Hex("FF D8"), Hex("FF D8 00 00"), Hex("47 49 46 38 39 61")}) {
        OpenedPhoto opened(data);
        EXPECT_EQ(opened.Open(), nullptr) << data.size();
    }
}

TEST(JpegContainer, PlansEachChangedBlockWhereItLiesOrWhereANewOneGoes)
{
    const std::string xmp = XmpSegment(Packet);
    const std::string photo = Soi + Jfif + xmp + PhotoshopSegment(Resources) + Picture;
    OpenedPhoto opened(photo);
    const auto container = opened.Open();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->PlanEdits({container->Blocks()}).empty());

    BlockRewrite wanted{container->Blocks()};
    // One block of each sort of change: EXIF is added, XMP replaced and Photoshop removed.
    wanted.Blocks.Exif = Tiff;
    wanted.Blocks.Xmp = "<new/>";
    wanted.Blocks.Photoshop.reset();
    const std::vector<SegmentEdit> edits = container->PlanEdits(wanted);
    const std::uint64_t afterJfif = Soi.size() + Jfif.size();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].Removed.Begin, afterJfif);  // the new EXIF after the JFIF segment
    // Begin equal to End removes nothing, which makes the edit a pure insertion.
    EXPECT_EQ(edits[0].Removed.End, afterJfif);
    EXPECT_EQ(edits[0].Inserted, ExifSegment(Tiff));
    EXPECT_EQ(edits[1].Removed.End, afterJfif + xmp.size());
    EXPECT_EQ(edits[1].Inserted, XmpSegment("<new/>"));
    EXPECT_EQ(edits[2].Inserted, "");
    // Photoshop was the last segment before Picture, so its removal ends exactly where Picture
    // starts.
    EXPECT_EQ(edits[2].Removed.End, photo.size() - Picture.size());
}

TEST(JpegContainer, AnEditedExifKeepsItsBytesInPlaceBehindTheSegmentsHeader)
{
    OpenedPhoto opened(Soi + ExifSegment(Tiff) + Picture);
    const auto container = opened.Open();
    ASSERT_NE(container, nullptr);
    // The 8 counts leading TIFF bytes that must not move. The plan counts from the start of the
    // segment instead, so it adds the four marker and length bytes and the identifier.
    const std::vector<SegmentEdit> edits = container->PlanEdits({{.Exif = Tiff + "more"}, 8});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].KeptInPlace, 4 + ExifIdentifier.size() + 8);
}

}  // namespace
}  // namespace notaline
