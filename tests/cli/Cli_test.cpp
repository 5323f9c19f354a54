// SPDX-License-Identifier: MIT
#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "support/CliProcess.h"
#include "support/ErrorMessage.h"
#include "support/MinimalJpeg.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedLocale.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace notaline::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs notaline-cli against small JPEG files in a temporary folder and checks what a caller can
// see: the exit code, the two output streams and the bytes left on disk. A typical test writes its
// input with dir.write, passes the path to RunCli and compares the file with what JpegWithComment
// builds for the expected comment. The tests expect exit code 0 for success, 1 when a file failed,
// and 2 when the request itself was refused and the photos stayed as they were. The constants
// ahead of the fixture are the payload, message and bare photo that several tests share.
const std::string Uncommented = JpegWithComment(std::nullopt);

// The comment store's one message for a name outside the JPEG family.
// The name test and the first bytes' test in notaline-cli's words.
const std::string NameFailure =
    "Not a JPEG by its name: JPEG files are named .jpg, .jpeg, .jpe or .jfif, in any letter case";

// Bytes no text conversion leaves alone: CR LF, a lone CR, an escape
// sequence, a byte that is not UTF-8, a tab.

const std::string AwkwardPayload = "one\r\ntwo\rthree\x1b[31m\xff\tend\n";

// GoogleTest builds a new fixture object for each test, so each has its own folder, and the many
// files called a.jpg never meet across tests.
class Cli : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(Cli, GetWritesThePayloadByteForByteIntoAPipe)
{
    const CliRun run = RunCli({"get", dir.write("a.jpg", JpegWithComment(AwkwardPayload))});

    EXPECT_EQ(run.ExitCode, 0);
    // The comparison is exact to the last byte: the payload ends in one newline, so a newline
    // added by get would fail here.
    EXPECT_EQ(run.Out, AwkwardPayload);
    EXPECT_EQ(run.Err, "");
}

TEST_F(Cli, GetOfAFileWithoutCommentWritesNothing)
{
    // A photo without a comment is a valid answer and not a failure: the exit code is 0 and the
    // output is empty.
    const CliRun run = RunCli({"get", dir.write("a.jpg", Uncommented)});

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "");
}

TEST_F(Cli, SetStoresTheBytesOfTheTextOrOfTheSourceUnchanged)
{
    const std::string source = dir.write("comment.txt", AwkwardPayload);
    // Here source is the option and its value, input is what the process reads on standard input,
    // and stored is the payload expected in the file. An empty stored stands for a file with no
    // comment segment.
    struct Case {
        std::vector<std::string> source;
        std::string input;
        std::string stored;
    };
    // The literals with a NUL inside are built with an explicit length, because the constructor
    // without one would stop at the first NUL. The 13 is 7 for "not cut", 1 for the NUL, 4 for
    // "here" and 1 for the last NUL.
    const Case cases[] = {
        {{"--text", AwkwardPayload}, "", AwkwardPayload},
        {{"--from", source}, "", AwkwardPayload},
        {{"--from", "-"}, AwkwardPayload, AwkwardPayload},
        {{"--from", "-"}, std::string("not cut\0here\0", 13), std::string("not cut\0here\0", 13)},
        {{"--text", ""}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source[0] + " " + c.source[1]);
        // Written anew in each round, so that each case replaces "old" and none passes on a
        // comment that an earlier case stored.
        const std::string file = dir.write("a.jpg", JpegWithComment("old"));
        std::vector<std::string> arguments{"set"};
        arguments.insert(arguments.end(), c.source.begin(), c.source.end());
        arguments.push_back(file);

        const CliRun run = RunCli(arguments, c.input);

        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        // Setting an empty text takes the segment away instead of storing one of length zero, so
        // the file must equal the bare photo.
        EXPECT_EQ(ReadBytes(file), c.stored.empty() ? Uncommented : JpegWithComment(c.stored));
    }
}

TEST_F(Cli, EveryByteValueTravelsFromGetThroughSetUnchanged)
{
    std::string everyByte;
    // Three rounds give 768 bytes. Repeating the sequence also puts FF directly before 00 at the
    // two seams, a pair that a single round would not contain.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            everyByte += static_cast<char>(byte);
    }
    const std::string source = dir.write("a.jpg", Uncommented);
    // An assertion that ends the test, because the reads and the copy below mean nothing if this
    // first store failed.
    ASSERT_EQ(RunCli({"set", "--from", "-", source}, everyByte).ExitCode, 0);
    EXPECT_EQ(ReadBytes(source), JpegWithComment(everyByte));

    const CliRun got = RunCli({"get", source});
    EXPECT_EQ(got.Out, everyByte);
    const std::string copy = dir.write("b.jpg", Uncommented);
    // The captured output of get becomes the input of set, as in a shell pipe, so a byte altered
    // on either side would make the two photos differ.
    ASSERT_EQ(RunCli({"set", "--from", "-", copy}, got.Out).ExitCode, 0);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(source));
}

TEST_F(Cli, GetDecodeConvertsALegacyCommentForTheLocale)
{
    const std::string utf8 = "Caf\xc3\xa9 \xd0\xbc\xd0\xb8\xd1\x80";
    // Each case gives the stored bytes, the locale of the run, the text of notaline.ini and the
    // exact output. In the first, CF F0 E8 E2 E5 F2 is read as Windows-1251 under a Russian locale
    // and comes out as the UTF-8 of six Cyrillic letters. In the third, the setting selects 1251
    // although the locale is C.
    const struct {
        std::string stored;
        const char* locale;
        const char* settings;
        std::string printed;
    } cases[] = {
        {Hex("CF F0 E8 E2 E5 F2"), "ru_RU.UTF-8", "", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
        {Hex("43 61 66 E9 20 80 81"), "C", "", "Caf\xc3\xa9 \xe2\x82\xac\x81"},  // the C locale: 1252
        {Hex("EC E8 F0"), "C", "[Section]\nLegacyCodePage=1251\n", "\xd0\xbc\xd0\xb8\xd1\x80"},
        {utf8, "ru_RU.UTF-8", "", utf8},
        {Hex("43 61 66 E9"), "en_US.ISO-8859-1", "", Hex("43 61 66 E9")},  // already the locale's
        // UTF-8, converted, and a letter that ISO 8859-1 lacks shown escaped
        {"Caf\xc3\xa9 \xd0\x9c", "en_US.ISO-8859-1", "", "Caf\xe9 \\u041c"},
    };
    // Makes the temporary folder the configuration home for the whole test, so the notaline.ini
    // written there is the one in effect and not that of the user who runs the tests.
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", dir.path().string());
    std::string missing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Only probes whether the system has the locale. The object ends with the if statement, so
        // the run below is given the locale by its own argument.
        if (const ScopedLocale locale(c.locale); !locale.active()) {
            missing += (missing.empty() ? "" : "; ") + locale.missing();
            continue;
        }
        // Written even when the case has no settings: an empty file replaces the LegacyCodePage
        // line of an earlier case, which would otherwise change how later comments are decoded.
        WriteBytes(dir.file("notaline.ini"), c.settings);
        const CliRun run = RunCli({"get", "--decode", dir.write("a.jpg", JpegWithComment(c.stored))}, {}, c.locale);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, c.printed);
    }
    // The skip comes after the loop, so the cases whose locale exists have been checked by then.
    // GoogleTest still reports the test as failed if one of them did.
    if (!missing.empty())
        GTEST_SKIP() << missing;
}

TEST_F(Cli, SetAndImportKeepALegacyCommentInItsCodePageOrStoreAsAsked)
{
    const std::string cp1251 = Hex("CC E8 F0");            // "Мир" in Windows-1251
    const std::string utf8 = "\xd0\x9c\xd0\xb8\xd1\x80";   // "Мир" in UTF-8
    const std::string notIn1251 = utf8 + " \xe2\x89\xa0";  // and "≠"
    const std::string table = dir.file("t.json");
    // An empty old means the photo starts without a comment. A filled tableComment marks an import
    // case, which takes its file from the table instead of the command line.
    const struct {
        const char* what;
        std::string old;
        std::vector<std::string> arguments;  // the file follows
        std::string tableComment;            // for import, when not empty
        std::string stored;
    } cases[] = {
        {"a legacy comment stays legacy", cp1251, {"set", "--text", utf8}, "", cp1251},
        {"unless a character does not fit", cp1251, {"set", "--text", notIn1251}, "", notIn1251},
        {"a UTF-8 comment stays UTF-8", utf8 + "!", {"set", "--text", utf8}, "", utf8},
        {"UTF-8 when asked", cp1251, {"set", "--encoding", "UTF-8", "--text", utf8}, "", utf8},
        {"a code page when asked", "", {"set", "--encoding", "cp1251", "--text", utf8}, "", cp1251},
        {"import keeps a legacy comment legacy", cp1251, {"import", table}, utf8, cp1251},
        {"import in UTF-8 when asked", cp1251, {"import", "--encoding", "utf-8", table}, utf8, utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.write("a.jpg", c.old.empty() ? Uncommented : JpegWithComment(c.old));
        // The table is written for each case but read only by the import ones. For them it is one
        // JSON object that pairs this file with the UTF-8 text, and the command has to convert
        // that text itself.
        WriteBytes(table, R"([{"SourceFile": ")" + file + R"(", "Comment": ")" + c.tableComment + "\"}]");
        std::vector<std::string> arguments = c.arguments;
        if (c.tableComment.empty())
            arguments.push_back(file);

        const CliRun run = RunCli(arguments, {}, "ru_RU.UTF-8");

        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        // A comment is stored wholly in one encoding. With "≠" added, which 1251 lacks, the three
        // letters that would fit are stored in UTF-8 as well.
        EXPECT_EQ(ReadBytes(file), JpegWithComment(c.stored));
    }

    // The dry run chooses the payload by the same rule: a legacy comment
    // that already is the text would not change.
    const std::string file = dir.write("a.jpg", JpegWithComment(cp1251));
    // The text is UTF-8 and the file holds CC E8 F0, yet both say the same in 1251. A dry run that
    // compared the unconverted bytes would list the file here.
    const CliRun dry = RunCli({"set", "-n", "--text", utf8, file}, {}, "ru_RU.UTF-8");
    EXPECT_EQ(dry.ExitCode, 0);
    EXPECT_EQ(dry.Out, "");
}

TEST_F(Cli, AnEncodingThatCannotHoldTheCommentIsRefusedBeforeAnyFile)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    const std::string table = dir.file("t.json");
    WriteBytes(table, R"([{"SourceFile": ")" + file + R"(", "Comment": "\u041c"}])");
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"set", "--encoding", "latin1", "--text", "x", file},
         "notaline-cli: Unknown encoding: latin1 (utf-8, or a Windows code page such as cp1251)\n"},
        {{"set", "--encoding", "cp1252", "--text", "\xd0\x9c", file},
         "notaline-cli: The comment has a character that --encoding cp1252 does not have\n"},
        {{"import", "--encoding", "cp1252", table},
         "notaline-cli: " + table + ":1: The comment has a character that --encoding does not have\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));

        const CliRun run = RunCli(c.arguments);

        EXPECT_EQ(run.ExitCode, 2);
        // Compares only the beginning, which leaves room for further text after the message. An
        // output shorter than the message is returned whole by substr and fails the comparison.
        EXPECT_EQ(run.Err.substr(0, c.err.size()), c.err);
    }
    EXPECT_EQ(ReadBytes(file), JpegWithComment("old"));
}

TEST_F(Cli, RemoveTakesTheCommentAway)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));

    const CliRun run = RunCli({"remove", file});

    EXPECT_EQ(run.ExitCode, 0);
    // Equality with the bare photo shows that the whole segment is gone, its marker and length
    // included.
    EXPECT_EQ(ReadBytes(file), Uncommented);
}

TEST_F(Cli, EveryFileIsTriedAndEachFailureReportedWithItsName)
{
    const std::string first = dir.write("first.jpg", Uncommented);
    const std::string missing = dir.file("missing.jpg");
    const std::string png = dir.write("picture.gif", "GIF89a");
    const std::string last = dir.write("LAST.JPG", Uncommented);

    // The two bad files stand between two good ones, so a run that stopped at the first failure
    // would leave LAST.JPG unchanged. The GIF fails by name and by content, and the message
    // expected is the one about the name.
    const CliRun run = RunCli({"set", "--text", "abc", first, missing, png, last});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "notaline-cli: " + missing + ": Cannot open file \"" + missing +
                           "\". No such file or directory\n"
                           "notaline-cli: " + png + ": " + NameFailure + "\n");
    EXPECT_EQ(ReadBytes(first), JpegWithComment("abc"));
    EXPECT_EQ(ReadBytes(last), JpegWithComment("abc"));
    EXPECT_EQ(ReadBytes(png), "GIF89a");
}

TEST_F(Cli, GetGoesByTheContentAndTheOthersByTheNameToo)
{
    const std::string backup = dir.write("a.jpg.bak", JpegWithComment("abc"));
    const std::string jpeg = dir.write("b.JPEG", JpegWithComment("def"));
    const std::string text = dir.write("c.jpg", "text");

    EXPECT_EQ(RunCli({"get", backup}).Out, "abc");
    EXPECT_EQ(RunCli({"get", jpeg}).Out, "def");
    const CliRun missing = RunCli({"get", dir.file("missing.jpg")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_THAT(missing.Err, StartsWith("notaline-cli: " + dir.file("missing.jpg") + ": Cannot open file"));
    const CliRun notJpeg = RunCli({"get", text});
    EXPECT_EQ(notJpeg.ExitCode, 1);
    EXPECT_EQ(notJpeg.Err, "notaline-cli: " + text + ": " + "Not a JPEG by its first bytes, which in a JPEG (.jpg .jpeg .jpe .jfif) are FF D8 FF: "
                               "it does not begin with the start-of-image marker FF D8 and a segment\n");
    EXPECT_EQ(notJpeg.Out, "");

    // The dry run is among the edits because it must refuse the name just as the real ones do. The
    // same backup file was read by get above, which does not ask for a JPEG name.
    for (const std::vector<std::string>& edit :
         {std::vector<std::string>{"set", "--text", "x"}, {"set", "-n", "--text", "x"}, {"remove"}}) {
        std::vector<std::string> arguments = edit;
        arguments.push_back(backup);
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "notaline-cli: " + backup + ": " + NameFailure + "\n");
    }
    EXPECT_EQ(RunCli({"set", "--text", "x", jpeg}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(jpeg), JpegWithComment("x"));
    EXPECT_EQ(ReadBytes(backup), JpegWithComment("abc"));
}

TEST_F(Cli, ATooLongCommentIsRefusedBeforeAnyFileAndEndlessInputIsNotReadToItsEnd)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    // One byte over the limit. A JPEG segment counts its own two length bytes in a 16-bit field,
    // so 65,535 minus 2 leaves 65,533 for the payload.
    const std::string tooLong(MaxCommentPayload + 1, 'x');
    const std::string message = ": Comment too long: a JPEG comment holds at most 65,533 bytes\n";
    // The field what is the source as the message names it: the option for --text, the path or "-"
    // for --from. The /dev/zero case can only end if reading stops soon after the limit is passed.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string what;
    } cases[] = {
        {{"set", "--from", "-", file}, tooLong, "-"},
        {{"set", "-n", "--from", "-", file}, tooLong, "-"},
        {{"set", "--text", tooLong, file}, "", "--text"},
        {{"set", "--from", "/dev/zero", file}, "", "/dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = RunCli(c.arguments, c.input);

        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "notaline-cli: " + c.what + message);
        EXPECT_EQ(ReadBytes(file), JpegWithComment("old"));
    }
    // Dropping one character gives exactly the longest allowed payload, which must be accepted, so
    // the two sides of the limit are both tested.
    EXPECT_EQ(RunCli({"set", "--from", "-", file}, tooLong.substr(1)).ExitCode, 0);
}

TEST_F(Cli, ReadOnlyIsSetClearedOrKeptAsAsked)
{
    const std::string file = dir.write("a.jpg", Uncommented);
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // True if at least one of the three write bits is set. The mode is read again at each call,
    // since every command may have changed it.
    const auto writable = [&] { return (fs::status(file).permissions() & writeBits) != fs::perms::none; };

    // The order matters, as each command starts from the mode the one before it left. The second
    // set works on a read-only file and leaves it read-only, and the last one leaves a writable
    // file writable.
    EXPECT_EQ(RunCli({"set", "--readonly", "--text", "1", file}).ExitCode, 0);
    EXPECT_FALSE(writable());
    EXPECT_EQ(RunCli({"set", "--text", "2", file}).ExitCode, 0);
    EXPECT_FALSE(writable());
    EXPECT_EQ(RunCli({"remove", "--writable", file}).ExitCode, 0);
    EXPECT_TRUE(writable());
    EXPECT_EQ(RunCli({"set", "--text", "3", file}).ExitCode, 0);
    EXPECT_TRUE(writable());
    EXPECT_EQ(ReadBytes(file), JpegWithComment("3"));
}

TEST_F(Cli, BackupAndKeepDateReachTheSave)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    // 400 days back, far from the time of the save, so a date that was not carried over cannot
    // pass for the old one.
    const auto lastChange = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, lastChange);

    const CliRun run = RunCli({"set", "--backup", "--keep-date", "--text", "new", file});

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(ReadBytes(file + ".bak"), JpegWithComment("old"));
    EXPECT_EQ(fs::last_write_time(file), lastChange);
    EXPECT_EQ(ReadBytes(file), JpegWithComment("new"));
}

TEST_F(Cli, AFileWithOtherHardLinksIsSavedAndTheDetachmentTold)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    const std::string other = dir.file("b.jpg");
    fs::create_hard_link(file, other);

    const CliRun run = RunCli({"set", "--text", "new", file});

    EXPECT_EQ(run.ExitCode, 0);
    // The detachment is told on standard error while the exit code stays 0: it is a note and not a
    // failure. The second name still leads to the old file, which is why b.jpg keeps "old".
    EXPECT_EQ(run.Err, "notaline-cli: " + file
                           + ": this name now holds the new file; the file's other hard links keep the old content\n");
    EXPECT_EQ(ReadBytes(file), JpegWithComment("new"));
    EXPECT_EQ(ReadBytes(other), JpegWithComment("old"));
}

TEST_F(Cli, UsageErrorsExitWithTwoAndTouchNothing)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    // Covers missing files, a missing text, pairs of options that exclude each other, options of
    // another command and unknown words. "import -" is an error because standard input has no file
    // extension to show the format, and neither --json nor --csv is given.
    const std::vector<std::string> usageErrors[] = {
        {},
        {"get"},
        {"get", "--json", "--csv", file},
        {"import"},
        {"import", "-"},
        {"import", "--json", "--csv", "-"},
        {"set", file},
        {"set", "--text", "a", "--from", "-", file},
        {"set", "--readonly", "--writable", "--text", "a", file},
        {"set", "--text", "a"},
        {"remove", "--text", "a", file},
        {"rename", file},
        {"get", "--bogus", file},
    };
    for (const auto& arguments : usageErrors) {
        SCOPED_TRACE(testing::PrintToString(arguments));

        const CliRun run = RunCli(arguments);

        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_THAT(run.Err, StartsWith("notaline-cli: "));
        // The usage of the command named, or of every command when none is.
        const std::string command = arguments.empty() || arguments[0] == "rename" ? "get" : arguments[0];
        EXPECT_THAT(run.Err, HasSubstr("Usage: notaline-cli " + command + " ["));
        // Only the usage of the command at hand may be shown, so for set the text of get must be
        // absent.
        if (!arguments.empty() && arguments[0] == "set")
            EXPECT_THAT(run.Err, Not(HasSubstr("notaline-cli get")));
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(ReadBytes(file), JpegWithComment("old"));
}

TEST_F(Cli, VersionAndHelp)
{
    const CliRun version = RunCli({"--version"});
    const CliRun help = RunCli({"--help"});

    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "notaline-cli " NOTALINE_VERSION "\n");  // as "notaline --version" says it
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Out, HasSubstr("remove"));
}

TEST_F(Cli, ACommandsHelpComesFirstWhereverItIsAsked)
{
    const std::string file = dir.write("a.jpg", JpegWithComment("old"));
    // Help wins over an unknown option, over options that exclude each other, and over its
    // position before the command. In "-rh" it is found inside a group of short options.
    const std::vector<std::string> helpOfSet[] = {
        {"set", "--help"},
        {"-h", "set", file},
        {"set", "--bogus", "-h", file},
        {"set", "--readonly", "--writable", "-rh"},
    };
    for (const auto& arguments : helpOfSet) {
        SCOPED_TRACE(testing::PrintToString(arguments));

        const CliRun run = RunCli(arguments);

        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_THAT(run.Out, StartsWith("Store a comment in each file\nUsage: notaline-cli set [-r] [SAVE-OPTIONS]"));
        EXPECT_EQ(run.Err, "");
    }
    // After "--", "-h" is a file's name.
    const CliRun named = RunCli({"get", file, "--", "-h"});
    // Exit code 1 and not 0 shows that "-h" was tried as a file and failed, instead of being taken
    // as a request for help.
    EXPECT_EQ(named.ExitCode, 1);
    EXPECT_THAT(named.Err, StartsWith("notaline-cli: -h: Cannot open file"));
    EXPECT_EQ(ReadBytes(file), JpegWithComment("old"));
}

}  // namespace
}  // namespace notaline::test
