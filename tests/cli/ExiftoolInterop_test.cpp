// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"

#include "support/MinimalJpeg.h"
#include "support/TableByFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline::test {
namespace {

// Tables of UTF-8 comments pass between notaline-cli and exiftool, both ways.
class ExiftoolInterop : public ::testing::Test {
protected:
    TempDir dir;
    const std::string photos = dir.file("photos");

    void SetUp() override
    {
        if (RunProgram({"sh", "-c", "command -v exiftool"}).ExitCode != 0)
            GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
        const std::pair<const char*, const char*> comments[] = {
            {"a.jpg", "h\xc3\xa9llo, w\xc3\xb6rld"},
            {"2024/b.jpg", "two\r\nlines\r\n"},
            {"2024/c, \"quoted\" name.jpg", "42"},
            {"2024/05/d.jpg", " \"blank\" at both ends "},
            {"none.jpg", nullptr},
        };
        for (const auto& [name, comment] : comments) {
            const std::string path = dir.write("photos/" + std::string(name), JpegWithComment(std::nullopt));
            if (comment)
                Ok(RunCli({"set", "--text", comment, path}));
        }
    }

    static std::string Ok(const CliRun& run)
    {
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return run.Out;
    }

    void ChangeEveryComment() { Ok(RunCli({"set", "-r", "--text", "changed", photos})); }
};

TEST_F(ExiftoolInterop, ExiftoolImportsOurTables)
{
    const std::string before = Ok(RunCli({"get", "-r", "--json", photos}));
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string table =
            dir.write(std::string("ours.") + format, Ok(RunCli({"get", "-r", std::string("--") + format, photos})));
        ChangeEveryComment();
        // exiftool leaves a file alone that its table lists without a comment.
        Ok(RunCli({"remove", photos + "/none.jpg"}));

        Ok(RunProgram(
            {"exiftool", "-q", "-overwrite_original", "-r", "-" + std::string(format) + "=" + table, photos}));

        EXPECT_EQ(Ok(RunCli({"get", "-r", "--json", photos})), before);
    }
}

TEST_F(ExiftoolInterop, WeImportExiftoolsTables)
{
    const auto before = TableByFile(Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", photos})));
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string table =
            dir.write(std::string("exiftool.") + format,
                      Ok(RunProgram({"exiftool", "-r", "-" + std::string(format), "-Comment", photos})));
        ChangeEveryComment();
        // We leave a file alone that exiftool's JSON lists without a comment,
        // as exiftool does.
        Ok(RunCli({"remove", photos + "/none.jpg"}));

        Ok(RunCli({"import", table}));

        EXPECT_EQ(TableByFile(Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", photos}))), before);
    }
}

// exiftool's tables with group names (-G), lower-case keys, a byte-order
// mark: we take from each the comments that exiftool's own import takes.
// (An empty CSV field differs on purpose: exiftool skips it, we remove the
// comment, as the way to ask for that in a table.)
TEST_F(ExiftoolInterop, WeTakeTheCommentsThatExiftoolsImportTakes)
{
    const std::string a = photos + "/a.jpg";
    const std::string none = photos + "/none.jpg";
    const std::string grouped = Ok(RunProgram({"exiftool", "-json", "-G", "-Comment", a, none}));
    const std::string groupedCsv = Ok(RunProgram({"exiftool", "-csv", "-G", "-Comment", a}));
    ASSERT_NE(grouped.find("\"File:Comment\""), std::string::npos) << grouped;
    const std::pair<std::string, std::string> tables[] = {
        {"json", grouped},
        {"csv", groupedCsv},
        {"json", "[{\"SourceFile\": \"" + a + "\", \"comment\": \"lower\"},\n{\"SourceFile\": \"" + none + "\"}]"},
        {"json", "\xEF\xBB\xBF[{\"SourceFile\": \"" + a + "\", \"Image:Comment\": \"marked\"}]"},
        {"csv", "\xEF\xBB\xBFSourceFile,file:comment\n" + a + ",marked\n"},
    };
    for (const auto& [format, content] : tables) {
        SCOPED_TRACE(content);
        const std::string table = dir.write("t." + format, content);
        ChangeEveryComment();
        Ok(RunProgram({"exiftool", "-q", "-overwrite_original", "-" + format + "=" + table, a, none}));
        const std::string byExiftool = Ok(RunCli({"get", "--json", a, none}));
        ChangeEveryComment();

        const CliRun ours = RunCli({"import", table});

        EXPECT_EQ(ours.ExitCode, 0) << ours.Err;
        EXPECT_EQ(Ok(RunCli({"get", "--json", a, none})), byExiftool);
    }
}

// exiftool writes a comment longer than one segment holds as several; set
// replaces them all, so exiftool sees no tail of the old one.
TEST_F(ExiftoolInterop, SetReplacesACommentExiftoolWroteInSeveralSegments)
{
    const std::string photo = photos + "/a.jpg";
    Ok(RunProgram({"exiftool", "-q", "-overwrite_original", "-Comment=" + std::string(70000, 'x'), photo}));
    ASSERT_EQ(RunCli({"get", photo}).Err,
              "notaline-cli: " + photo + ": 1 further comment segment not shown (remove takes them all)\n");

    const CliRun set = RunCli({"set", "--text", "short", photo});

    EXPECT_EQ(set.Err, "notaline-cli: " + photo + ": 2 comment segments replaced by the new comment\n");
    EXPECT_EQ(Ok(RunProgram({"exiftool", "-a", "-s3", "-Comment", photo})), "short\n");
}

}  // namespace
}  // namespace notaline::test
