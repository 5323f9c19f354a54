// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"
#include "support/FormatPhotos.h"
#include "support/JpegFixture.h"
#include "support/TableByFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace notaline::test {
namespace {

const std::string Text =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC";

struct Sample {
    const char* Name;
    FormatPhoto Kind;
    bool HasIptc;
    bool HasComment;
};

const Sample Samples[] = {
    {"tagged.png", FormatPhoto::PngTagged, true, true},         {"plain.png", FormatPhoto::Png, false, true},
    {"lossy.webp", FormatPhoto::WebpLossy, false, false},       {"tagged.webp", FormatPhoto::WebpTagged, false, false},
    {"animated.webp", FormatPhoto::WebpAnimated, false, false}, {"plain.tif", FormatPhoto::Tiff, false, false},
    {"tagged.tif", FormatPhoto::TiffTagged, true, false},
};

std::string Ok(const CliRun& run)
{
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return run.Out;
}

// Photos of every format besides JPEG, each as its maker left it, and a
// copy of each as it was before a command.
class OtherFormats : public ::testing::Test {
protected:
    TempDir dir;
    const std::string photos = dir.file("photos");
    const std::string originals = dir.file("originals");

    void SetUp() override
    {
        std::filesystem::create_directories(photos);
        std::filesystem::create_directories(originals);
        for (const Sample& sample : Samples) {
            MakeFormatPhoto(Photo(sample), sample.Kind);
            std::filesystem::copy_file(Photo(sample), Original(sample));
        }
    }

    std::string Photo(const Sample& sample) const { return photos + "/" + sample.Name; }
    std::string Original(const Sample& sample) const { return originals + "/" + sample.Name; }
};

// The text goes where every reader looks, the comment where the format keeps
// one, the IPTC and PNG's own description only where they were; every other
// tag and every pixel stays.
TEST_F(OtherFormats, SetDescriptionWritesWhereOtherProgramsLookAndKeepsTheRest)
{
    Ok(RunCli({"set", "--description", "--text", Text, "-r", photos}));
    const auto files = TableByFile(
        Ok(RunProgram({"exiftool", "-r", "-json", "-G1", "-PNG:Comment", "-MWG:Description", "-IFD0:ImageDescription",
                       "-XMP-dc:Description", "-IPTC:Caption-Abstract", "-PNG:Description", "-Warning", photos})));
    for (const Sample& sample : Samples) {
        SCOPED_TRACE(sample.Name);
        const auto& row = files.at(Photo(sample));
        EXPECT_EQ(row["MWG:Description"], Text);
        EXPECT_EQ(row["IFD0:ImageDescription"], Text);
        EXPECT_EQ(row["XMP-dc:Description"], Text);
        EXPECT_EQ(row.contains("IPTC:Caption-Abstract"), sample.HasIptc);
        if (sample.HasIptc)
            EXPECT_EQ(row["IPTC:Caption-Abstract"], Text);
        EXPECT_EQ(row.contains("PNG:Comment"), sample.HasComment);
        EXPECT_EQ(ExiftoolTag("Warning", Photo(sample)), ExiftoolTag("Warning", Original(sample)));
        EXPECT_EQ(TagsBesidesDescription(Photo(sample)), TagsBesidesDescription(Original(sample)));
        EXPECT_EQ(PixelDigest(Photo(sample)), PixelDigest(Original(sample)));
    }
    EXPECT_EQ(ExiftoolTag("PNG:Description", Photo(Samples[0])), Text);
    // A second save with the same text has nothing to change.
    const CliRun again = RunCli({"set", "-v", "--description", "--text", Text, "-r", photos});
    EXPECT_NE(again.Err.find("0 photos changed, 7 already as asked"), std::string::npos) << again.Err;
    // A TIFF's IFD0, written at its end, is written over by the next save.
    const std::uint64_t size = std::filesystem::file_size(Photo(Samples[6]));
    Ok(RunCli({"set", "--description", "--text", "another", Photo(Samples[6])}));
    EXPECT_LT(std::filesystem::file_size(Photo(Samples[6])), size);
    EXPECT_EQ(PixelDigest(Photo(Samples[6])), PixelDigest(Original(Samples[6])));
}

TEST_F(OtherFormats, GetListsWhatExiftoolLists)
{
    Ok(RunCli({"set", "--text", "a comment", Photo(Samples[1])}));
    const std::string ours = Ok(RunCli({"get", "--captions", "-r", "--json", photos}));
    const std::string theirs =
        Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", "-EXIF:ImageDescription", "-XMP-dc:Description",
                       "-IPTC:Caption-Abstract", "-XPTitle", "-XPComment", "-UserComment", photos}));
    EXPECT_EQ(TableByFile(ours), TableByFile(theirs));
}

// The comment is the JPEG's and PNG's alone: a WebP is refused with words
// that point to the description, and left as it is.
TEST_F(OtherFormats, TheCommentOfAFormatWithoutOneIsRefusedWithWords)
{
    const Sample& webp = Samples[2];
    const CliRun set = RunCli({"set", "--text", "x", Photo(webp)});
    EXPECT_EQ(set.ExitCode, 1);
    EXPECT_NE(set.Err.find("WebP files keep no comment; set --description writes their description"), std::string::npos)
        << set.Err;
    const CliRun get = RunCli({"get", Photo(webp)});
    EXPECT_EQ(get.ExitCode, 1);
    EXPECT_NE(get.Err.find("get --captions shows their description"), std::string::npos) << get.Err;
    EXPECT_EQ(ReadBytes(Photo(webp)), ReadBytes(Original(webp)));

    Ok(RunCli({"set", "--text", "png comment", Photo(Samples[1])}));
    EXPECT_EQ(Ok(RunCli({"get", Photo(Samples[1])})), "png comment");
    EXPECT_EQ(ExiftoolTag("PNG:Comment", Photo(Samples[1])), "png comment");
}

// A walk takes the other formats for the description and the captions only;
// the content decides how a file is written, and a name that says otherwise
// is reported.
TEST_F(OtherFormats, WalksTakeOtherFormatsForTheDescriptionAndTheContentDecides)
{
    const std::string jpeg = dir.write("photos/photo.jpg", test::MakeJpeg({}));
    const CliRun comment = RunCli({"set", "-v", "--text", "x", "-r", photos});
    EXPECT_NE(comment.Err.find("1 photo changed"), std::string::npos) << comment.Err;
    for (const Sample& sample : Samples)
        EXPECT_EQ(ReadBytes(Photo(sample)), ReadBytes(Original(sample))) << sample.Name;

    const std::string disguised = photos + "/png.jpg";
    std::filesystem::copy_file(Photo(Samples[1]), disguised);
    const CliRun got = RunCli({"get", disguised});
    EXPECT_NE(got.Err.find("its content is PNG, though its name says JPEG"), std::string::npos) << got.Err;
    Ok(RunCli({"set", "--text", "y", disguised}));
    EXPECT_EQ(ExiftoolTag("PNG:Comment", disguised), "y");
}

// BigTIFF is read, and refused for writing with words.
TEST_F(OtherFormats, BigTiffIsReadAndNotWritten)
{
    const std::string big = dir.file("big.tif");
    Ok(RunProgram({"convert", "-size", "40x30", "gradient:red-blue", "-set", "comment", "big one", "TIFF64:" + big}));
    const std::string before = ReadBytes(big);
    EXPECT_EQ(Ok(RunCli({"get", "--captions", big})), "ImageDescription                : big one\n");
    const CliRun set = RunCli({"set", "--description", "--text", Text, big});
    EXPECT_EQ(set.ExitCode, 1);
    EXPECT_NE(set.Err.find("BigTIFF files are read, and not written"), std::string::npos) << set.Err;
    EXPECT_EQ(ReadBytes(big), before);
}

// A camera RAW file is never written: its description goes into its XMP
// sidecar, with every other property of it kept, or into a new one named as
// most programs read it; where two sidecars exist, the one used is said.
TEST_F(OtherFormats, CameraRawGoesThroughItsSidecar)
{
    const std::string raw = dir.file("photo.CR2");
    const std::string other = dir.file("other.NEF");
    std::filesystem::copy_file(Photo(Samples[6]), raw);
    std::filesystem::copy_file(Photo(Samples[6]), other);
    const std::string sidecar = dir.write("photo.xmp",
                                          "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                          "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                          "<rdf:Description rdf:about='' "
                                          "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='3'>"
                                          "<xmp:Label>Red</xmp:Label></rdf:Description></rdf:RDF>"
                                          "</x:xmpmeta>");
    const std::string rawBytes = ReadBytes(raw);

    const CliRun run = RunCli({"set", "-v", "--description", "--text", Text, raw, other});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("1 sidecar made"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(raw), rawBytes);
    EXPECT_EQ(ExiftoolTag("XMP-dc:Description", sidecar), Text);
    EXPECT_EQ(ExiftoolTag("XMP:Rating", sidecar), "3");
    EXPECT_EQ(ExiftoolTag("XMP:Label", sidecar), "Red");
    EXPECT_EQ(ExiftoolTag("XMP-dc:Description", dir.file("other.xmp")), Text);
    EXPECT_EQ(Ok(RunCli({"get", "--captions", raw})), "Description                     : " + Text + "\n");

    const CliRun comment = RunCli({"set", "--text", "x", raw});
    EXPECT_EQ(comment.ExitCode, 1);
    EXPECT_NE(comment.Err.find("into their XMP sidecar"), std::string::npos) << comment.Err;

    std::filesystem::copy_file(sidecar, dir.file("photo.CR2.xmp"));
    const CliRun both = RunCli({"set", "--sidecar-name", "full", "--description", "--text", "full", raw});
    EXPECT_NE(both.Err.find("description written to " + dir.file("photo.CR2.xmp") + ", not " + sidecar),
              std::string::npos)
        << both.Err;
    EXPECT_EQ(ExiftoolTag("XMP-dc:Description", dir.file("photo.CR2.xmp")), "full");
    EXPECT_EQ(ExiftoolTag("XMP-dc:Description", sidecar), Text);
}

// A damaged file is refused whole: a chunk cut short, a RIFF form longer than
// the file.
TEST_F(OtherFormats, DamagedFilesAreRefusedAndLeftWhole)
{
    for (const Sample& sample : {Samples[0], Samples[3]}) {
        const std::string whole = ReadBytes(Photo(sample));
        const std::string cut = dir.write(std::string("cut-") + sample.Name, whole.substr(0, whole.size() - 30));
        const CliRun run = RunCli({"set", "--description", "--text", Text, cut});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("Damaged photo: "), std::string::npos) << run.Err;
        EXPECT_EQ(ReadBytes(cut), whole.substr(0, whole.size() - 30));
    }
}

}  // namespace
}  // namespace notaline::test
