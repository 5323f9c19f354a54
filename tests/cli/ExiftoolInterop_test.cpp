// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"

#include "support/MinimalJpeg.h"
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
    const std::string before = Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", photos}));
    for (const char* format : {"json", "csv"}) {
        SCOPED_TRACE(format);
        const std::string table =
            dir.write(std::string("exiftool.") + format,
                      Ok(RunProgram({"exiftool", "-r", "-" + std::string(format), "-Comment", photos})));
        ChangeEveryComment();

        Ok(RunCli({"import", table}));

        EXPECT_EQ(Ok(RunProgram({"exiftool", "-r", "-json", "-Comment", photos})), before);
    }
}

}  // namespace
}  // namespace notaline::test
