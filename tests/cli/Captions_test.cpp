// SPDX-License-Identifier: MIT
#include "support/CaptionPhotos.h"
#include "support/CliProcess.h"
#include "support/JpegFixture.h"
#include "support/TableByFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace notaline::test {
namespace {

using Json = nlohmann::json;

// Photos of every caption layout, each with a comment, and the tables of
// their captions that notaline-cli and exiftool write.
class CliCaptions : public ::testing::Test {
protected:
    TempDir dir;
    const std::string photos = dir.file("photos");

    void SetUp() override
    {
        for (const CaptionLayout layout : EveryCaptionLayout) {
            const std::string path = photos + "/" + CaptionLayoutName(layout) + ".jpg";
            std::filesystem::create_directories(photos);
            MakeCaptionPhoto(path, layout);
            Ok(RunCli({"set", "--text", std::string("comment of ") + CaptionLayoutName(layout), path}));
        }
    }

    static std::string Ok(const CliRun& run)
    {
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return run.Out;
    }

    std::string OurTable() { return Ok(RunCli({"get", "--captions", "-r", "--json", photos})); }

    std::string ExiftoolTable()
    {
        return Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", "-EXIF:ImageDescription", "-XMP-dc:Description",
                              "-IPTC:Caption-Abstract", "-XPTitle", "-XPComment", "-UserComment", photos}));
    }
};

TEST_F(CliCaptions, GetListsWhatExiftoolLists)
{
    EXPECT_EQ(TableByFile(OurTable()), TableByFile(ExiftoolTable()));
}

// exiftool takes our tables back: with every tag of the photos gone, its
// import of our JSON or CSV gives each photo the fields it had.
TEST_F(CliCaptions, ExiftoolTakesOurTablesBack)
{
    const std::string before = OurTable();
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string table = dir.write(
            std::string("ours.") + format, Ok(RunCli({"get", "--captions", "-r", std::string("--") + format, photos})));
        Ok(RunProgram({"exiftool", "-q", "-overwrite_original", "-r", "-all=", photos}));
        Ok(RunProgram(
            {"exiftool", "-q", "-overwrite_original", "-r", "-" + std::string(format) + "=" + table, photos}));
        EXPECT_EQ(TableByFile(OurTable()), TableByFile(before));
    }
}

// Each photo's comment becomes its description as exiftool's MWG:Description
// reads it; a photo without one (none, camera) keeps its comment and is
// counted.
TEST_F(CliCaptions, SetFromDescriptionTakesEachPhotosOwnDescription)
{
    const std::string mwg = Ok(RunProgram({"exiftool", "-r", "-json", "-MWG:Description", photos}));
    const CliRun dryRun = RunCli({"set", "-n", "-v", "--from-description", "-r", photos});
    EXPECT_NE(dryRun.Err.find("2 left as they are"), std::string::npos) << dryRun.Err;

    const CliRun run = RunCli({"set", "-v", "--from-description", "-r", photos});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("none.jpg: left as it is: it has no description"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("2 left as they are"), std::string::npos) << run.Err;

    const auto comments = TableByFile(Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", photos})));
    for (const auto& [file, row] : TableByFile(mwg)) {
        const std::string own = "comment of " + std::filesystem::path(file).stem().string();
        const Json expected = row.contains("Description") ? row["Description"] : Json(own);
        EXPECT_EQ(comments.at(file)["Comment"], expected) << file;
    }
}

bool HasIptc(const std::string& file)
{
    return file.ends_with("iptc.jpg") || file.ends_with("several.jpg") || file.ends_with("iptclate.jpg");
}

// The comment and every form of the description hold the text, the IPTC
// caption only where the photo had IPTC; exiftool's reading order agrees.
TEST_F(CliCaptions, SetDescriptionWritesWhereOtherProgramsLook)
{
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC";
    Ok(RunCli({"set", "--description", "--text", text, "-r", photos}));
    const auto files = TableByFile(
        Ok(RunProgram({"exiftool", "-r", "-json", "-G", "-Comment", "-MWG:Description", "-EXIF:ImageDescription",
                       "-XMP-dc:Description", "-IPTC:Caption-Abstract", "-Warning", photos})));
    for (const auto& [file, row] : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(row["File:Comment"], text);
        EXPECT_EQ(row["Composite:Description"], text);
        EXPECT_EQ(row["EXIF:ImageDescription"], text);
        EXPECT_EQ(row["XMP:Description"], text);
        EXPECT_EQ(row.contains("IPTC:Caption-Abstract"), HasIptc(file));
        EXPECT_FALSE(row.contains("ExifTool:Warning"));
    }
}

// exiftool's MWG:Description table, with its group, goes into the comments
// and the descriptions; a photo whose row has none is left as it is.
TEST_F(CliCaptions, ImportDescriptionTakesExiftoolsTable)
{
    const std::string table =
        dir.write("mwg.json", Ok(RunProgram({"exiftool", "-r", "-json", "-G", "-MWG:Description", photos})));
    const auto expected = TableByFile(Ok(RunProgram({"exiftool", "-r", "-json", "-MWG:Description", photos})));
    Ok(RunCli({"import", "--description", table}));
    const auto after = TableByFile(Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", "-MWG:Description", photos})));
    for (const auto& [file, row] : expected) {
        SCOPED_TRACE(file);
        const std::string own = "comment of " + std::filesystem::path(file).stem().string();
        EXPECT_EQ(after.at(file)["Comment"], row.contains("Description") ? row["Description"] : Json(own));
        if (row.contains("Description"))
            EXPECT_EQ(after.at(file)["Description"], row["Description"]);
    }
}

// Our own caption table goes back in: each photo's comment and description
// as they were, after a set that changed both.
TEST_F(CliCaptions, ImportDescriptionTakesOurTableBack)
{
    const std::string mwg = Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", "-MWG:Description", photos}));
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string table = dir.write(
            std::string("ours.") + format, Ok(RunCli({"get", "--captions", "-r", std::string("--") + format, photos})));
        Ok(RunCli({"set", "--description", "--text", "changed", "-r", photos}));
        Ok(RunCli({"import", "--description", table}));
        for (const auto& [file, row] : TableByFile(mwg)) {
            const auto now = TableByFile(Ok(RunProgram({"exiftool", "-json", "-Comment", "-MWG:Description", file})));
            EXPECT_EQ(now.at(file)["Comment"], row["Comment"]) << file;
            // A photo without a description gets its comment as one. A table
            // carries no IPTC digest: where the IPTC was changed after the XMP
            // (iptclate), the table's XMP description counts.
            if (!file.ends_with("iptclate.jpg"))
                EXPECT_EQ(now.at(file)["Description"],
                          row.contains("Description") ? row["Description"] : row["Comment"])
                    << file;
        }
    }
}

// A program installed without its description module still reads captions,
// saves comments and writes descriptions where they lie; a save that needs
// the module, for an XMP description in a form only it rebuilds, fails,
// naming the module, and leaves the photo as it was.
TEST(CliWithoutDescriptionModule, ReadsAndRefusesOnlyWhatNeedsIt)
{
    const TempDir dir;
    // A copy of the program beside no modules, and with no folder of them
    // named to the loader (the test programs name theirs).
    const std::string program = dir.file("notaline-cli");
    std::filesystem::copy_file(NOTALINE_CLI, program);
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"env", "-u", "LD_LIBRARY_PATH", program});
        return RunProgram(arguments);
    };
    const std::string photo = dir.file("photo.jpg");
    MakeCaptionPhoto(photo, CaptionLayout::Several);
    const std::string plain = dir.file("plain.jpg");
    WriteBytes(plain, WithCaptionBlocks(MakeJpeg({.width = 8, .height = 8}),
                                        {.Xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                                "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                                "<rdf:Description rdf:about='' "
                                                "xmlns:dc='http://purl.org/dc/elements/1.1/'>"
                                                "<dc:description>Old</dc:description></rdf:Description>"
                                                "</rdf:RDF></x:xmpmeta>"}));
    const std::string plainBefore = ReadBytes(plain);

    const CliRun read = run({"get", "--captions", photo, plain});
    EXPECT_EQ(read.ExitCode, 0) << read.Err;
    const CliRun described = run({"set", "--description", "--text", "new", photo});
    EXPECT_EQ(described.ExitCode, 0) << described.Err;
    EXPECT_EQ(Exiftool({"-s3", "-MWG:Description"}, photo), "new\n");
    const CliRun refused = run({"set", "--description", "--text", "new", plain});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("Cannot load"), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Err.find("notaline-description.so"), std::string::npos) << refused.Err;
    EXPECT_EQ(ReadBytes(plain), plainBefore);
    const CliRun comment = run({"set", "--text", "new", plain});
    EXPECT_EQ(comment.ExitCode, 0) << comment.Err;
}

}  // namespace
}  // namespace notaline::test
