// SPDX-License-Identifier: MIT
#include "captions/Captions.h"

#include "captions/DescriptionWriter.h"
#include "support/CaptionPhotos.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::CaptionLayout;

// Checks the caption reading against exiftool and the refusal to write over damage. MwgDescription
// is first tried on captions filled in by hand; then a photo of each CaptionLayout is read by
// ReadCaptions, and its fields are compared with what ExiftoolField gets from the same file. Last,
// single blocks are damaged: reading has to report the fault, and BlocksWithDescription has to
// throw it.
std::string Trimmed(std::string text)
{
    // Where the text is nothing but line ends, the search gives npos, and npos + 1 wraps to 0, so
    // all of it is erased.
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}

// A field as exiftool reads it; none when exiftool lists nothing.
std::optional<std::string> ExiftoolField(const std::string& tag, const std::string& path)
{
    const std::string out = test::Exiftool({"-s3", "-" + tag}, path);
    // Tested before trimming: a lone line end means a field that is present but empty, and it
    // becomes an empty text rather than none.
    if (out.empty())
        return std::nullopt;
    return Trimmed(out);
}

// The reading order, as exiftool's MWG:Description has it.
TEST(MwgDescription, FollowsTheReadingOrder)
{
    const std::string blank = "   ";
    const std::string limited(2000, 'x');
    // The IPTC text is the first 2000 of these 2002 characters, which tells a cut caption from a
    // changed one.
    const std::string whole = limited + "yz";
    struct Case {
        const char* name;
        PhotoCaptions captions;
        std::optional<std::string> expected;
    };
    // IPTC wins over XMP only where a digest is there and does not match, unless the IPTC text is
    // just the cut start of the XMP one. An unset IptcDigestMatches means no digest and leaves XMP
    // ahead.
    const Case cases[] = {
        {"ImageDescription first", {.ImageDescription = "exif", .XmpDescription = "xmp"}, "exif"},
        {"a blank one is skipped", {.ImageDescription = blank, .XmpDescription = "xmp"}, "xmp"},
        {"blank and nothing else", {.ImageDescription = blank}, std::nullopt},
        {"XMP without IPTC", {.XmpDescription = "xmp"}, "xmp"},
        {"XMP where the digest matches",
         {.XmpDescription = "xmp", .CaptionAbstract = "iptc", .HasIptc = true, .IptcDigestMatches = true},
         "xmp"},
        {"XMP where there is no digest", {.XmpDescription = "xmp", .CaptionAbstract = "iptc", .HasIptc = true}, "xmp"},
        {"IPTC changed after the XMP",
         {.XmpDescription = "xmp", .CaptionAbstract = "iptc", .HasIptc = true, .IptcDigestMatches = false},
         "iptc"},
        {"IPTC without XMP", {.CaptionAbstract = "iptc", .HasIptc = true, .IptcDigestMatches = true}, "iptc"},
        {"IPTC cut at its limit, whole in the XMP",
         {.XmpDescription = whole, .CaptionAbstract = limited, .HasIptc = true, .IptcDigestMatches = false},
         whole},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MwgDescription(c.captions), c.expected) << c.name;
}

class CaptionRead : public ::testing::TestWithParam<CaptionLayout> {
protected:
    // GoogleTest builds a new fixture for each layout, so each photo gets a TempDir of its own.
    test::TempDir dir;
};

// Every field reads as exiftool reads it, and the description as exiftool's
// MWG:Description.
TEST_P(CaptionRead, ReadsWhatExiftoolReads)
{
    const std::string path = dir.file("photo.jpg");
    test::MakeCaptionPhoto(path, GetParam());
    const PhotoCaptions captions = ReadCaptions(test::CaptionBlocksOf(test::ReadBytes(path)));

    EXPECT_TRUE(captions.Damage.empty());
    // exiftool's plain output drops the blanks a camera pads an empty
    // description with.
    const auto withoutBlanks = [](std::optional<std::string> text) {
        // Blanks alone shrink to an empty text but stay present, as exiftool reports them; an
        // absent field stays absent.
        if (text)
            text->erase(text->find_last_not_of(' ') + 1);
        return text;
    };
    EXPECT_EQ(withoutBlanks(captions.ImageDescription), ExiftoolField("EXIF:ImageDescription", path));
    EXPECT_EQ(captions.XmpDescription, ExiftoolField("XMP-dc:Description", path));
    EXPECT_EQ(captions.CaptionAbstract, ExiftoolField("IPTC:Caption-Abstract", path));
    EXPECT_EQ(captions.XPTitle, ExiftoolField("XPTitle", path));
    EXPECT_EQ(captions.XPComment, ExiftoolField("XPComment", path));
    EXPECT_EQ(captions.UserComment, ExiftoolField("UserComment", path));
    EXPECT_EQ(MwgDescription(captions), ExiftoolField("MWG:Description", path));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaptionRead, ::testing::ValuesIn(test::EveryCaptionLayout),
                         [](const auto& info) { return std::string(test::CaptionLayoutName(info.param)); });

// Damaged blocks: a read warns and reads the rest; a rewrite builds nothing.
TEST(CaptionDamage, IsReportedAndNothingIsBuilt)
{
    test::TempDir dir;
    const std::string path = dir.file("photo.jpg");
    test::MakeCaptionPhoto(path, CaptionLayout::Several);
    const MetadataBlocks whole = test::CaptionBlocksOf(test::ReadBytes(path));

    MetadataBlocks exifDamaged = whole;
    // Bytes 4 to 7 of the TIFF header hold the offset of IFD0. Read in either byte order the new
    // value is over 16 million. The last argument keeps the final NUL, which would otherwise end
    // the string.
    exifDamaged.Exif->replace(4, 4, "\x7F\xFF\xFF\x00", 4);  // IFD0 far past the end
    MetadataBlocks xmpDamaged = whole;
    xmpDamaged.Xmp->resize(200);  // the packet cut off inside its XML
    MetadataBlocks iptcDamaged = whole;
    // A resource's signature, number, empty name and size take 12 bytes, so 10 end inside its
    // header.
    iptcDamaged.Photoshop->resize(10);

    const std::pair<MetadataBlocks, CaptionFault> cases[] = {{exifDamaged, CaptionFault::DamagedExif},
                                                             {xmpDamaged, CaptionFault::DamagedXmp},
                                                             {iptcDamaged, CaptionFault::DamagedIptc}};
    for (const auto& [blocks, fault] : cases) {
        const PhotoCaptions captions = ReadCaptions(blocks);
        EXPECT_EQ(captions.Damage, std::vector{fault}) << CaptionFaultText(fault);
        // At least one of these two captions lies outside the damaged block, so it has to survive.
        EXPECT_TRUE(captions.XmpDescription || captions.CaptionAbstract) << CaptionFaultText(fault);
        // Reaching ADD_FAILURE means that nothing was thrown. The error has to carry the same
        // fault that the read reported.
        try {
            BlocksWithDescription(blocks, "new",
                                  JpegBlockRoom());  // through the module, whose fault crosses as a value
            ADD_FAILURE() << "built over " << CaptionFaultText(fault);
        } catch (const CaptionError& error) {
            EXPECT_EQ(error.Fault(), fault);
        }
    }
}

}  // namespace
}  // namespace notaline
