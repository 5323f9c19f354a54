// SPDX-License-Identifier: MIT
// `edit` opens the comment in the user's editor, here a script that keeps
// what it was shown and leaves a text of the test's choosing, and saves what
// the editor left as `set` saves a text.
#include "support/CliProcess.h"
#include "support/MinimalJpeg.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace notaline::test {
namespace {

namespace fs = std::filesystem;

class Edit : public ::testing::Test {
protected:
    // The editor: it copies what it was given to `seen`, writes
    // $NOTALINE_TEST_TEXT in its place (unless that is unset) and ends with
    // $NOTALINE_TEST_STATUS.
    void SetUp() override
    {
        editor = dir.write("editor.sh",
                           "#!/bin/sh\n"
                           "cp \"$1\" \"$0.seen\"\n"
                           "[ \"${NOTALINE_TEST_TEXT+set}\" ] && printf %s \"$NOTALINE_TEST_TEXT\" > \"$1\"\n"
                           "exit \"${NOTALINE_TEST_STATUS:-0}\"\n");
        fs::permissions(editor, fs::perms::owner_all);
    }

    TempDir dir;
    std::string editor;
};

TEST_F(Edit, SavesWhatTheEditorLeftInTheCommentsEncoding)
{
    const struct {
        const char* name;
        std::optional<std::string> comment;
        std::vector<std::string> options;
        std::optional<std::string> written;  // what the editor leaves; none: the file as it was given
        const char* status;
        std::string seen;  // what the editor was given
        std::string after;
        int exitCode;
        std::string err;
    } cases[] = {
        // A comment in the legacy code page is shown in UTF-8 with a last
        // line break, and the new text goes back into the code page.
        {"legacy comment",
         "caf\xE9",
         {},
         "d\xC3\xA9j\xC3\xA0 vu\n",
         "0",
         "caf\xC3\xA9\n",
         JpegWithComment("d\xE9j\xE0 vu"),
         0,
         ""},
        {"--encoding utf-8",
         "caf\xE9",
         {"--encoding", "utf-8"},
         "d\xC3\xA9j\xC3\xA0\n",
         "0",
         "caf\xC3\xA9\n",
         JpegWithComment("d\xC3\xA9j\xC3\xA0"),
         0,
         ""},
        {"no comment yet", std::nullopt, {}, "new\nlines\n", "0", "", JpegWithComment("new\nlines\n"), 0, ""},
        {"emptied", "old", {}, "", "0", "old\n", JpegWithComment(std::nullopt), 0, ""},
        {"unchanged",
         "old",
         {},
         std::nullopt,
         "0",
         "old\n",
         JpegWithComment("old"),
         0,
         ": left as it is: the comment was not changed\n"},
        {"editor failed",
         "old",
         {},
         "new",
         "1",
         "old\n",
         JpegWithComment("old"),
         1,
         ": The editor (EDITOR) ended with an error; the comment is left as it was\n"},
        {"dry run", "old", {"-n"}, "new", "0", "old\n", JpegWithComment("old"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string photo = dir.write("a.jpg", JpegWithComment(c.comment));
        fs::remove(editor + ".seen");
        const ScopedEnvironment visual("VISUAL", editor);
        const ScopedEnvironment other("EDITOR", "false");  // $VISUAL comes first
        const ScopedEnvironment text("NOTALINE_TEST_TEXT", c.written);
        const ScopedEnvironment status("NOTALINE_TEST_STATUS", c.status);
        std::vector<std::string> arguments = {"edit"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(photo);

        const CliRun run = RunCli(arguments);

        EXPECT_EQ(run.ExitCode, c.exitCode);
        std::string err = c.err;
        if (const std::size_t at = err.find("EDITOR"); at != std::string::npos)
            err.replace(at, 6, editor);
        EXPECT_EQ(run.Err, err.empty() ? "" : "notaline-cli: " + photo + err);
        EXPECT_EQ(ReadBytes(editor + ".seen"), c.seen);
        EXPECT_EQ(ReadBytes(photo), c.after);
        EXPECT_EQ(run.Out, c.options == std::vector<std::string>{"-n"} ? "would set " + photo + "\n" : "");
    }
}

TEST_F(Edit, TakesEverySaveOptionAndOneJpegFile)
{
    const std::string photo = dir.write("a.jpg", JpegWithComment("old"));
    const ScopedEnvironment visual("VISUAL", editor);
    const ScopedEnvironment text("NOTALINE_TEST_TEXT", "new");

    const CliRun run = RunCli({"edit", "--backup", "--readonly", photo});

    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("new"));
    EXPECT_EQ(ReadBytes(photo + ".bak"), JpegWithComment("old"));
    EXPECT_EQ(fs::status(photo).permissions() & fs::perms::owner_write, fs::perms::none);

    fs::remove(editor + ".seen");
    EXPECT_EQ(RunCli({"edit", dir.write("notes.txt", "x")}).ExitCode, 1);
    EXPECT_FALSE(fs::exists(editor + ".seen")) << "the editor was opened for a file that is no JPEG";
    EXPECT_EQ(RunCli({"edit", photo, photo}).ExitCode, 2);
}

}  // namespace
}  // namespace notaline::test
