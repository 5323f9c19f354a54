// SPDX-License-Identifier: MIT
// What notaline-cli says when something is wrong: each message names the
// problem, standard error is as safe on a terminal as standard output, and
// the help fits a terminal.
#include "support/CliProcess.h"
#include "support/CommentSegment.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace notaline::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// A whole picture: tables, the start of scan, picture data and the end marker.
const std::string Tables = Hex("FF DB 00 04 01 02");
// The start-of-scan segment has length 2, which is just the length field itself, so the picture
// data begins right after it. Its FF 00 is how a JPEG writes a data byte of FF; it is not a marker
// and must not end the data.
const std::string PictureData = Hex("FF DA 00 02 11 22 FF 00 33");
const std::string EndMarker = Hex("FF D9");

// Puts the comment segment directly behind the start-of-image marker. The tests below rely on that
// place when they spell out the bytes expected after a save or a removal.
std::string Whole(std::string_view payload)
{
    return Hex("FF D8") + CommentSegment(payload) + Tables + PictureData + EndMarker;
}

class Messages : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    TempDir dir;
};

TEST_F(Messages, EachNamesTheProblem)
{
    const std::string folder = dir.file("photos");
    fs::create_directory(folder);
    const std::string empty = dir.write("empty.jpg", "");
    // The comment's length, 00 09, counts its own two bytes and so promises seven bytes of text,
    // but only 61 62 follow.
    const std::string pastEnd = dir.write("past-end.jpg", Hex("FF D8 FF FE 00 09 61 62"));
    const std::string pipe = dir.file("pipe.jpg");
    // A plain blocking open of a pipe for reading waits until somebody writes to it. Nobody does
    // here, so the command has to turn the pipe down rather than wait on it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string usage = "Usage: notaline-cli get";
    const std::string emptyMessage =
        ": "
        "Not a JPEG by its first bytes, which in a JPEG (.jpg .jpeg .jpe .jfif) are FF D8 FF: "
        "it is empty\n";
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;  // standard error's first line, or all of it for a failed file
    } cases[] = {
        {{"get", folder}, 1, "notaline-cli: " + folder + ": is a folder; use -r\n"},
        {{"set", "--text", "x", folder}, 1, "notaline-cli: " + folder + ": is a folder; use -r\n"},
        {{"remove", "-n", folder}, 1, "notaline-cli: " + folder + ": is a folder; use -r\n"},
        {{"get", empty}, 1, "notaline-cli: " + empty + emptyMessage},
        {{"set", "--text", "x", empty}, 1, "notaline-cli: " + empty + emptyMessage},
        {{"get", pastEnd},
         1,
         "notaline-cli: " + pastEnd + ": Corrupted JPEG image: a comment segment runs past the end of the file\n"},
        {{"get", pipe},
         1,
         "notaline-cli: " + pipe + ": Cannot open file \"" + pipe
             + "\". Not a regular file (a pipe, a device or a socket)\n"},
        {{"import", dir.file("missing.json")}, 2, "notaline-cli: " + dir.file("missing.json") + ": Cannot open file"},
        {{"set", "--from", dir.file("missing.txt"), empty}, 2, "notaline-cli: " + dir.file("missing.txt") + ":"},
        {{"bogus"}, 2, "notaline-cli: Unknown command: bogus (get, set, edit, remove or import)\n"},
        {{"Get", empty}, 2, "notaline-cli: Unknown command: Get (get, set, edit, remove or import)\n"},
        {{"--bogus", "get", empty}, 2, "notaline-cli: Unknown option: --bogus\n"},
        {{"get", "--bogus", empty}, 2, "notaline-cli: Unknown option: --bogus\n"},
        {{"get", "-dash.jpg"},
         2,
         "notaline-cli: Unknown option: -d (in -dash.jpg); a PATH that begins with - goes after --, or as "
         "./-dash.jpg\n"},
        {{}, 2, "notaline-cli: A command is required (get, set, edit, remove or import)\n"},
        {{"import", "a.json", "b.json"}, 2, "notaline-cli: Only one TABLE is taken; also given: b.json\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));

        const CliRun run = RunCli(c.arguments);

        EXPECT_EQ(run.ExitCode, c.exitCode);
        // Compares only as much as the row gives. Rows for usage errors can stop at the first
        // line, and the missing.json and missing.txt rows leave the rest of the message open; a
        // message shorter than the row still fails.
        EXPECT_EQ(run.Err.substr(0, c.err.size()), c.err);
        // The usage text looked for is that of `get`, so the `import` and `set` rows are left out.
        // The test for an empty list must come before `arguments[0]`, because one row runs the
        // program with no arguments.
        if (c.exitCode == 2 && !c.arguments.empty() && c.arguments[0] != "import" && c.arguments[0] != "set")
            EXPECT_THAT(run.Err, HasSubstr(usage));
        EXPECT_EQ(run.Out, "");
    }
    // The `set` row that named this file failed, so it must still hold nothing.
    EXPECT_EQ(ReadBytes(empty), "");
}

// The save's refusals, met as the user nobody: each says what refused it.
TEST_F(Messages, ARefusedSaveSaysWhatRefusedIt)
{
    // Only root can give the photo to user 65534 and then, back in the test, reset it for the next
    // row whatever its owner.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to other users";
    if (RunProgram({"sh", "-c", "command -v setpriv"}).ExitCode != 0)
        GTEST_SKIP() << "setpriv is not installed";
    const std::string photo = dir.file("a.jpg");
    // Each row leaves one obstacle in the way. With folder mode 0755 nobody cannot create a file
    // beside the photo; 0777 lifts that, and then either the group (0, which nobody is not in) or
    // the photo's owner (root) is what stops the save.
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t photoOwner;
        gid_t photoGroup;
        std::string reason;
    } cases[] = {
        {"nobody's photo in root's folder", 0755, 65534, 65534,
         "Permission denied: no new file may be made in the folder \"" + dir.path().string() + "\""},
        {"nobody's photo of a group nobody is not in", 0777, 65534, 0,
         "Operation not permitted: the new file cannot keep the file's owner and group"},
        {"root's photo that nobody may write", 0777, 0, 0,
         "Permission denied: only the file's owner, or a user who may write to it, may save it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
        // The content is written before the owner is set, so each row starts from the old comment
        // and ends up with exactly the owner and group it names.
        WriteBytes(photo, Whole("old"));
        ASSERT_EQ(::chown(photo.c_str(), c.photoOwner, c.photoGroup), 0);

        // Only the command runs as nobody; the test itself stays root. Without --clear-groups the
        // command would keep root's supplementary groups, and membership of group 0 could let it
        // keep the photo's group after all.
        const CliRun run = RunProgram(
            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", CliPath(), "set", "--text", "new", photo});

        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "notaline-cli: " + photo + ": Cannot create file \"" + photo + "\". " + c.reason + "\n");
        EXPECT_EQ(ReadBytes(photo), Whole("old"));
    }
}

TEST_F(Messages, AnEmptyTextAfterTheEqualsSignRemovesTheComment)
{
    const std::string file = dir.write("a.jpg", Whole("old"));

    const CliRun run = RunCli({"set", "--text=", file});

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    // The whole segment has to go: a comment segment with no text in it would fail here.
    EXPECT_EQ(ReadBytes(file), Hex("FF D8") + Tables + PictureData + EndMarker);
}

TEST_F(Messages, DamagedFilesAreWarnedOfAndStillSavedWithEveryOtherByte)
{
    const std::string segmentsEnd = ": warning: Corrupted JPEG image: its segments end before the picture data\n";
    const std::string noEnd = ": warning: Corrupted JPEG image: no end-of-image marker; the file may be cut short\n";
    // The damage lies in `rest`. FF DB 00 04 01 lacks the second of its two content bytes, and a
    // length of 1 is too small to cover the length field itself. The row with FF alone has no old
    // comment, so there the new one is inserted after FF D8. The last three rows draw no warning:
    // zero bytes after the end marker are accepted, and so are tables with no scan.
    const struct {
        const char* name;
        std::string head;  // up to and with the old comment, which the save replaces
        std::string rest;  // what the save keeps
        std::string warning;
    } cases[] = {
        {"cut in a segment", Hex("FF D8") + CommentSegment("old"), Hex("FF DB 00 04 01"), segmentsEnd},
        {"start-of-image and FF alone", Hex("FF D8"), Hex("FF"), segmentsEnd},
        {"a segment of length 1", Hex("FF D8") + CommentSegment("old"), Hex("FF E0 00 01 02 03") + PictureData,
         segmentsEnd},
        {"cut in the picture data", Hex("FF D8") + CommentSegment("old"), Tables + PictureData, noEnd},
        {"whole", Hex("FF D8") + CommentSegment("old"), Tables + PictureData + EndMarker, ""},
        {"a little padding after the end", Hex("FF D8") + CommentSegment("old"),
         Tables + PictureData + EndMarker + std::string(100, '\0'), ""},
        {"tables alone", Hex("FF D8") + CommentSegment("old"), Tables + EndMarker, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("a.jpg", c.head + c.rest);
        const std::string warning = c.warning.empty() ? "" : "notaline-cli: " + file + c.warning;

        const CliRun got = RunCli({"get", file});
        // Runs after `get`, since it changes the file. Both commands must give the same warning
        // and still succeed.
        const CliRun set = RunCli({"set", "--text", "new", file});

        EXPECT_EQ(got.ExitCode, 0);
        EXPECT_EQ(got.Err, warning);
        EXPECT_EQ(set.ExitCode, 0);
        EXPECT_EQ(set.Err, warning);
        EXPECT_EQ(ReadBytes(file), Hex("FF D8") + CommentSegment("new") + c.rest);
    }
}

// Standard output and standard error both on a terminal (script(1) gives
// the command one), with a name that would set the terminal's title.
TEST_F(Messages, StandardErrorIsEscapedOnATerminalAsStandardOutputIs)
{
    // ESC ]0; up to BEL is the terminal sequence that sets the window title. The file is never
    // created, so `get` fails and has to print the name in its error.
    const std::string name = dir.file("a\x1b]0;owned\x07.jpg");
    // The path reaches the shell that script starts through the environment, so its control
    // characters need no quoting in the command text.
    const ScopedEnvironment file("NOTALINE_TEST_FILE", name);
    const ScopedEnvironment cli("NOTALINE_TEST_CLI", CliPath());

    // script passes on whatever its terminal receives, so the command's standard error turns up in
    // `run.Out`.
    const CliRun run = RunProgram({"script", "-qec", R"("$NOTALINE_TEST_CLI" get "$NOTALINE_TEST_FILE")", "/dev/null"});

    EXPECT_THAT(run.Out, HasSubstr("a\\x1b]0;owned\\x07.jpg: Cannot open file"));
    EXPECT_THAT(run.Out, Not(HasSubstr("\x1b]0;")));
}

// On a terminal, a person reads: `get` ends the comment's line, and a run
// that changes files ends with its summary unless -q silences it. Into
// pipes the bytes stay exact and the run is silent unless -v asks.
TEST_F(Messages, ATerminalGetsALastLineBreakAndTheSummary)
{
    const std::string a = dir.write("a.jpg", Whole("abc"));
    const std::string b = dir.write("b.jpg", Whole("x"));
    const ScopedEnvironment cli("NOTALINE_TEST_CLI", CliPath());
    // Both paths go in one variable that the commands below leave unquoted, so the shell splits it
    // into two arguments. This needs a temporary path without spaces.
    const ScopedEnvironment files("NOTALINE_TEST_FILES", a + " " + b);
    const auto onTerminal = [](const std::string& arguments) {
        return RunProgram({"script", "-qec", "\"$NOTALINE_TEST_CLI\" " + arguments, "/dev/null"}).Out;
    };

    // The terminal turns each \n into \r\n. Neither comment ends in a line break, so the one after
    // abc and x is added by `get`; the next check reads the same photo through a pipe and gets
    // three bytes.
    EXPECT_EQ(onTerminal("get $NOTALINE_TEST_FILES"), "==> " + a + " <==\r\nabc\r\n==> " + b + " <==\r\nx\r\n");
    EXPECT_EQ(RunCli({"get", a}).Out, "abc");
    // b.jpg already holds x, so only a.jpg changes. The calls from here on build on each other's
    // results.
    EXPECT_EQ(onTerminal("set --text x $NOTALINE_TEST_FILES"),
              "notaline-cli: 1 photo changed, 1 already as asked, 0 failed\r\n");
    EXPECT_EQ(onTerminal("set -q --text y $NOTALINE_TEST_FILES"), "");
    EXPECT_EQ(RunCli({"remove", a, b}).Err, "");
    EXPECT_EQ(RunCli({"set", "-v", "--text", "z", a, dir.file("c.jpg")}).Err,
              "notaline-cli: " + dir.file("c.jpg") + ": Cannot open file \"" + dir.file("c.jpg")
                  + "\". No such file or directory\nnotaline-cli: 1 photo changed, 0 already as asked, 1 failed\n");
}

// Every help and usage fits a terminal, speaks in the program's words rather
// than a parser's, and a command that takes photos names the whole family
// of names it takes them by.
TEST(Help, EveryHelpAndTheUsageFitEightyColumnsInTheProgramsWords)
{
    const std::vector<std::string> asked[] = {
        {"--help"},
        {"get", "--help"},
        {"set", "--help"},
        {"remove", "--help"},
        {"import", "--help"},
        {"bogus"},
        {"set", "--readonly", "--writable", "--text", "a", "b.jpg"},
    };
    for (const auto& arguments : asked) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CliRun run = RunCli(arguments);
        // Help goes to standard output and usage errors to standard error, so both are searched
        // together.
        std::istringstream lines(run.Out + run.Err);
        // The limit is counted in bytes, so a character outside ASCII takes up more than one of
        // the 80.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
        for (const char* parserWord : {"Excludes", "Exactly", "REQUIRED", "Positionals", "Option Group"})
            EXPECT_THAT(run.Out + run.Err, Not(HasSubstr(parserWord)));
        // Picks out the help of `get`, `set` and `remove`, the rows of exactly two arguments other
        // than `import`. The \n in the expected text also fixes where that line wraps.
        if (arguments.size() == 2 && arguments[0] != "import")
            EXPECT_THAT(run.Out, HasSubstr(" (.jpg .jpeg .jpe .jfif, in any letter\n"));
    }
}

}  // namespace
}  // namespace notaline::test
