// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"

#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace notaline::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Checks commands that work on many photos at once: folder walks, tables exported as JSON or CSV
// and imported again, and dry runs. The tests build photos with Photo and Put, run the program,
// and compare each file's bytes with the expected photo. Where a file must not be rewritten at
// all, they compare its FileStamp from before and after, since equal bytes alone would not show a
// needless save. Put dates its files back for the same purpose, so it has to run before a stamp is
// taken.
std::string Com(std::string_view payload)
{
    return CommentSegment(payload);
}

// A segment that is no comment. It lies beside or between the comments, so a save that dropped or
// moved it would change the bytes compared.
const std::string App0 = Segment(0xE0, "JFIF-like header");
const std::string NotJpegData =
    "Not a JPEG by its first bytes, which in a JPEG (.jpg .jpeg .jpe .jfif) are FF D8 FF: "
    "it does not begin with the start-of-image marker FF D8 and a segment";

// A photo whose segments around the comment show whether a save kept them.
std::string Photo(std::optional<std::string_view> comment)
{
    return JpegWithComment(comment, App0 + Picture);
}

// What tells a rewritten file from one left alone.
struct FileStamp {
    // A save that puts a new file in place of the old one shows as another inode, even where the
    // date was kept.
    ino_t Inode;
    // Nanoseconds, so that a write in place shows even if it comes within the same second as the
    // earlier stamp.
    std::int64_t ModifiedNs;
    // Both members must match, so a change in either one counts as a rewrite.
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path)
{
    struct stat status {};
    // Throws instead of returning zeros, because two failed calls would otherwise give equal
    // stamps and look like an untouched file. stat follows symbolic links, so the stamp is that of
    // the target.
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path);
    // Joins seconds and nanoseconds into one number: 2 s and 5 ns become 2,000,000,005. The LL
    // suffix keeps the product in at least 64 bits.
    return {status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

class Collections : public ::testing::Test {
protected:
    TempDir dir;

    // Writes the file, dates it two days back and returns its full path, which is the form the
    // commands and the expected messages use.
    std::string Put(std::string_view name, std::string_view content)
    {
        const std::string path = dir.write(name, content);
        // Older than any save, so that a rewrite shows in the date too.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
        return path;
    }
};

// The comments of the round trip: every kind a table must carry back.
const std::map<std::string, std::optional<std::string>> RoundTripComments = {
    {"photos/plain.jpg", "Sunset at the lake"},
    {"photos/2024/05/latin1.jpg", "caf\xe9 cr\xe8me, not UTF-8"},
    {"photos/2024/with, a \"quote\" and\nnewline .jpg", "line one\r\nline two\r\n"},
    {"photos/2024/longest.JPG", std::string(65533, 'x')},
    {"photos/2024/looks.jpg", "base64:AAAA"},
    {"photos/without.jpg", std::nullopt},
    {"photos/z/number.jpg", "42"},
};

TEST_F(Collections, GetThenImportOfEachTableRestoresEveryFileByteForByte)
{
    // Maps each full path to the bytes it must have again after the import. The two formats run on
    // the same files, so each round has to end in this state.
    std::map<std::string, std::string> original;
    for (const auto& [name, comment] : RoundTripComments)
        original[Put(name, Photo(comment))] = Photo(comment);
    const std::string unchanged = dir.file("photos/plain.jpg");

    for (const char* format : {"--json", "--csv"}) {
        SCOPED_TRACE(format);
        const CliRun exported = RunCli({"get", "-r", format, dir.file("photos")});
        ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
        // No format option is given to import below, so the extension decides, and the upper-case
        // .CSV must serve as well as .json. Wrapping one side in std::string compares the text and
        // not two pointers.
        const std::string table = dir.file(format == std::string("--json") ? "table.json" : "table.CSV");
        WriteBytes(table, exported.Out);
        // The files agree with their own table, the one without a comment
        // with its row without one: nothing to change, nothing to say.
        const CliRun agreed = RunCli({"import", "-n", table});
        EXPECT_EQ(agreed.ExitCode, 0);
        EXPECT_EQ(agreed.Out + agreed.Err, "");
        // Gives each file but one a wrong comment, including the one that had none. Without this
        // step an import that did nothing would pass.
        for (const auto& [path, bytes] : original) {
            if (path != unchanged) {
                ASSERT_EQ(RunCli({"set", "--text", "changed", path}).ExitCode, 0);
            }
        }
        // Taken after the other files were changed and just before the import, so a difference at
        // the end of the round points to the import.
        const FileStamp before = StampOf(unchanged);

        const CliRun imported = RunCli({"import", table});

        // JSON leaves the comment out for a file without one, and a row
        // without a comment leaves its file alone; CSV has an empty field,
        // which removes the comment.
        const std::string without = dir.file("photos/without.jpg");
        const bool json = format == std::string("--json");
        EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
        EXPECT_EQ(imported.Err, json ? "notaline-cli: " + without + ": left as it is: its row gives no comment\n" : "");
        // The && binds before the ?:, so only the uncommented file in the JSON round is expected
        // to keep "changed". Every other file must have its original bytes.
        for (const auto& [path, bytes] : original)
            EXPECT_EQ(ReadBytes(path), json && path == without ? Photo("changed") : bytes) << path;
        // After JSON the file still holds "changed" and is cleared here. After CSV it already has
        // no comment, and remove succeeds all the same.
        ASSERT_EQ(RunCli({"remove", without}).ExitCode, 0);  // the next table starts from the originals
        EXPECT_EQ(StampOf(unchanged), before) << "a file whose comment was already right was rewritten";
    }
}

TEST_F(Collections, AnEmptyCommentSegmentIsExportedAndImportedAsNoComment)
{
    const std::string file = Put("empty.jpg", Photo(""));
    const CliRun exported = RunCli({"get", "--csv", file});
    // The empty comment is an empty field after the comma. In JSON it is an empty string, unlike a
    // photo with no segment, whose object has no Comment key at all.
    EXPECT_EQ(exported.Out, "SourceFile,Comment\n" + file + ",\n");
    EXPECT_EQ(RunCli({"get", "--json", file}).Out,
              "[{\n  \"SourceFile\": " + nlohmann::json(file).dump() + ",\n  \"Comment\": \"\"\n}]\n");

    EXPECT_EQ(RunCli({"import", "--csv", "-"}, exported.Out).ExitCode, 0);

    // The file began with a comment segment of length zero. Importing its own export removes that
    // segment, so this round trip does not give back the original bytes.
    EXPECT_EQ(ReadBytes(file), Photo(std::nullopt));
}

TEST_F(Collections, GetOfSeveralFilesNamesEachAndReportsWhatItCannotShow)
{
    const std::string a = Put("a.jpg", Photo("first"));
    const std::string gif = Put("b.jpg", "GIF89a");
    // Three comment segments, with another segment between the first and second. Only "one" is
    // shown, which leaves the 2 further segments of the message.
    const std::string more = Put("c.jpg", Hex("FF D8") + Com("one") + App0 + Com("two") + Com("three") + Picture);
    const std::string none = Put("d.jpg", Photo(std::nullopt));

    const CliRun plain = RunCli({"get", a, gif, more, none});
    const CliRun json = RunCli({"get", "--json", a, gif, more, none});

    EXPECT_EQ(plain.ExitCode, 1);
    // The GIF has no heading here, since it is reported on standard error only. A photo without a
    // comment keeps its heading with nothing under it.
    EXPECT_EQ(plain.Out, "==> " + a + " <==\nfirst\n==> " + more + " <==\none\n==> " + none + " <==\n");
    EXPECT_EQ(plain.Err, "notaline-cli: " + gif + ": " + NotJpegData + "\n"
                               "notaline-cli: "
                             + more + ": 2 further comment segments not shown (remove takes them all)\n");
    EXPECT_EQ(json.ExitCode, 1);
    EXPECT_EQ(json.Err, plain.Err);
    const nlohmann::json rows = nlohmann::json::parse(json.Out);
    // Parsed values are compared, so spacing and key order in the output do not matter, but the
    // order of the rows does.
    EXPECT_EQ(rows, nlohmann::json::parse(R"([{"SourceFile": ")" + a + R"(", "Comment": "first"},
        {"SourceFile": ")" + more + R"(", "Comment": "one"}, {"SourceFile": ")"
                                          + none + R"("}])"));
}

// A comment written in several segments (as exiftool writes a long one) is
// replaced or removed whole, and the run says how many segments went; the
// dry run says the same and leaves the file as it was.
TEST_F(Collections, EveryCommandTakesEveryCommentSegmentAndSaysHowMany)
{
    // The two comments are separated by App0, so a command that took only adjacent comment
    // segments would leave "two" behind.
    const std::string more = Hex("FF D8") + Com("one") + App0 + Com("two") + Picture;
    const std::string table = dir.file("t.csv");
    const struct {
        std::string name;
        std::vector<std::string> arguments;  // the file's path follows them
        std::string after;
        std::string note;
        std::string wouldSay;
    } cases[] = {
        {"set",
         {"set", "--text", "new"},
         Hex("FF D8") + Com("new") + App0 + Picture,
         ": 2 comment segments replaced by the new comment\n",
         " (replacing its 2 comment segments)\n"},
        {"remove",
         {"remove"},
         Hex("FF D8") + App0 + Picture,
         ": 2 comment segments removed\n",
         " (removing its 2 comment segments)\n"},
        {"import",
         {"import", table},
         Hex("FF D8") + Com("new") + App0 + Picture,
         ": 2 comment segments replaced by the new comment\n",
         " (replacing its 2 comment segments)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Put(c.name + ".jpg", more);
        // The table names the file of this case, so it is written again each time. The temporary
        // stream closes at the end of the statement, and the content is on disk before the program
        // starts.
        std::ofstream(table, std::ios::binary) << "SourceFile,Comment\n" << file << ",new\n";
        // Puts the options right after the command word and the file at the end, as in set -n
        // --text new FILE. For import no file is added, since the table names it.
        const auto arguments = [&](std::vector<std::string> options) {
            std::vector<std::string> all = c.arguments;
            all.insert(all.begin() + 1, options.begin(), options.end());
            if (c.name != "import")
                all.push_back(file);
            return all;
        };

        // The dry run has to come first, because the real run leaves a single comment segment or
        // none, and there would be nothing more to announce.
        const CliRun dry = RunCli(arguments({"-n"}));
        EXPECT_EQ(ReadBytes(file), more);
        const CliRun real = RunCli(arguments({"-v"}));

        EXPECT_EQ(dry.ExitCode, 0);
        EXPECT_THAT(dry.Out, EndsWith(file + c.wouldSay));
        EXPECT_EQ(real.ExitCode, 0);
        // The first part is the note about the segments. The second is the summary that -v asks
        // for, and it counts one photo although two segments went.
        EXPECT_EQ(real.Err,
                  "notaline-cli: " + file + c.note + "notaline-cli: 1 photo changed, 0 already as asked, 0 failed\n");
        EXPECT_EQ(ReadBytes(file), c.after);
    }
}

TEST_F(Collections, EachFileIsSavedOnceHoweverManyNamesLeadToIt)
{
    const std::string file = Put("p/a.jpg", Photo("old"));
    // A relative target is resolved from the folder of the link, so "a.jpg" leads to the file
    // beside it.
    fs::create_symlink("a.jpg", dir.file("p/link.jpg"));

    const CliRun named = RunCli({"set", "--text", "new", file, file, dir.file("p/link.jpg"), file});
    const CliRun walked = RunCli({"get", "-r", dir.file("p"), dir.file("p/link.jpg"), dir.file("p")});

    EXPECT_EQ(named.ExitCode, 0) << named.Err;
    EXPECT_EQ(named.Err, "");
    EXPECT_EQ(ReadBytes(file), Photo("new"));
    // The file is listed once, although the folder is given twice and the link is named too. There
    // is no newline after "new": in this listing it only separates a comment from the next
    // heading.
    EXPECT_EQ(walked.Out, "==> " + file + " <==\nnew");
}

TEST_F(Collections, AWalkSkipsALinkOutOfItsFolderWithANote)
{
    const std::string inside = Put("p/a.jpg", Photo("old"));
    const std::string outside = Put("private/b.jpg", Photo("old"));
    fs::create_symlink("../private/b.jpg", dir.file("p/out.jpg"));

    const CliRun run = RunCli({"set", "-r", "--text", "new", dir.file("p")});

    // A skipped link is a note and not a failure, so the exit code stays 0 while the file inside
    // the folder is saved.
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "notaline-cli: " + dir.file("p/out.jpg")
                           + ": skipped: a symbolic link to a file outside the walked folder\n");
    EXPECT_EQ(ReadBytes(inside), Photo("new"));
    EXPECT_EQ(ReadBytes(outside), Photo("old"));
}

// Each file of a many-file save holds descriptors until its group is done,
// and each folder one: under a low limit, many folders mean smaller groups,
// never a file refused for want of a descriptor.
TEST_F(Collections, EveryFileInManyFoldersIsSavedUnderALowDescriptorLimit)
{
    std::vector<std::string> files;
    nlohmann::json table = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) {
        files.push_back(Put("t/" + std::to_string(i) + "/a.jpg", Photo("old")));
        // The nested braces become a JSON object, because each inner pair starts with a string.
        // The row is then appended to the array.
        table.push_back({{"SourceFile", files.back()}, {"Comment", "imported"}});
    }
    const std::string tableFile = dir.file("table.json");
    WriteBytes(tableFile, table.dump());
    struct Command {
        std::vector<std::string> Arguments;
        std::string Comment;  // what every file holds afterwards
    };
    // The commands run one after another on the same 100 files, each with a comment different from
    // the one before. No file is therefore already right, and each command has to save them all.
    const Command commands[] = {
        {{"import", tableFile}, "imported"},
        {{"set", "-r", "--text", "walked", dir.file("t")}, "walked"},
        {{"set", "-r", "--backup", "--text", "backed up", dir.file("t")}, "backed up"},
    };

    for (const Command& command : commands) {
        // The shell lowers its own limit to 32 descriptors and then replaces itself with the
        // program, which inherits the limit and passes on its own exit code. After the script, sh
        // takes the next word as $0 and the rest as $@, so "$0" is the program and "$@" its
        // arguments.
        std::vector<std::string> limited = {"sh", "-c", "ulimit -n 32 && exec \"$0\" \"$@\"", NOTALINE_CLI};
        limited.insert(limited.end(), command.Arguments.begin(), command.Arguments.end());
        const CliRun run = RunProgram(limited);

        EXPECT_EQ(run.ExitCode, 0) << command.Comment;
        EXPECT_EQ(run.Err, "") << command.Comment;
        for (const std::string& file : files)
            EXPECT_EQ(ReadBytes(file), Photo(command.Comment)) << file;
    }
}

TEST_F(Collections, DryRunListsWhatWouldChangeAndTouchesNothing)
{
    const std::string same = Put("p/same.jpg", Photo("keep"));
    const std::string other = Put("p/other.jpg", Photo("old"));
    const std::string none = Put("p/none.jpg", Photo(std::nullopt));
    // One row for each outcome: the same comment, an empty one that removes, and a new one for a
    // photo that had none.
    const std::string table = Put("t.csv", "SourceFile,Comment\n" + same + ",keep\n" + other + ",\n" + none + ",x\n");
    const std::map<std::string, FileStamp> before = {
        {same, StampOf(same)}, {other, StampOf(other)}, {none, StampOf(none)}};

    const CliRun set = RunCli({"set", "-n", "-r", "--text", "keep", dir.file("p")});
    const CliRun remove = RunCli({"remove", "--dry-run", "-r", dir.file("p")});
    const CliRun import = RunCli({"import", "-n", table});

    // same.jpg already holds "keep" and is not listed. The walk gives the names in order, none
    // before other, while the import below follows the rows of its table.
    EXPECT_EQ(set.Out, "would set " + none + "\nwould set " + other + "\n");
    EXPECT_EQ(remove.Out, "would remove the comment of " + other + "\nwould remove the comment of " + same + "\n");
    EXPECT_EQ(import.Out, "would remove the comment of " + other + "\nwould set " + none + "\n");
    for (const CliRun& run : {set, remove, import})
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
    for (const auto& [path, stamp] : before)
        EXPECT_EQ(StampOf(path), stamp) << path;
    // The exact list of names shows that no temporary or backup file was left in the folder.
    EXPECT_THAT(FolderNames(dir.file("p")), ElementsAre("none.jpg", "other.jpg", "same.jpg"));
}

// Each case runs twice on the same files: with -n, then for real. The dry
// run touches nothing, and reports and exits as the real run then does; it
// lists exactly the files the real run changes. Files the change would leave
// as they are (the same comment, nothing to remove, the mode as asked) are
// not rewritten, re-dated or backed up.
TEST_F(Collections, ADryRunMakesTheChecksOfTheRealRunAndListsWhatItChanges)
{
    // setpriv is needed to run the program as another user. "command -v" only looks the name up
    // and fails if it is absent.
    if (RunProgram({"sh", "-c", "command -v setpriv"}).ExitCode != 0)
        GTEST_SKIP() << "setpriv is not installed";
    // Opens the temporary folder to everyone, so that the unprivileged runs can reach the files
    // below it.
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directories(dir.file("open"));
    fs::permissions(dir.file("open"), fs::perms::all);
    const std::string same = Put("open/same.jpg", Photo("keep"));
    const std::string readOnly = Put("open/read-only.jpeg", Photo("keep"));
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string other = Put("open/other.jpg", Photo("old"));
    const std::string none = Put("open/none.jpg", Photo(std::nullopt));
    const std::string text = Put("open/text.jpg", "not a photo");
    const std::string foreign = Put("open/foreign.jpg", Photo("old"));  // root's, writable by all
    fs::permissions(foreign, fs::perms::all);
    const std::string shut = Put("shut/a.jpg", Photo("old"));  // in a folder only root may write
    const std::string files[] = {same, readOnly, other, none, text, foreign, shut};
    // Records the mode beside the stamp, because making a file read-only changes neither its inode
    // nor its modification date.
    const auto stamps = [&] {
        std::map<std::string, std::pair<FileStamp, fs::perms>> stamped;
        for (const std::string& file : files)
            stamped[file] = {StampOf(file), fs::status(file).permissions()};
        return stamped;
    };
    // Runs the program with user and group 65534 and no supplementary groups, so that no right of
    // the tester's groups remains.
    const std::vector<std::string> unprivileged = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                                   NOTALINE_CLI};
    // The cases build on each other, since they share their files. The fourth gives other.jpg the
    // comment "new", which the import in the fifth then removes, so the file is listed in both. In
    // the third only same.jpg is listed, because the other file is read-only already.
    const struct {
        std::vector<std::string> arguments;
        bool asNobody;
        std::string list;
        int exitCode;
    } cases[] = {
        {{"set", "--backup", "--text", "keep", same, readOnly}, false, "", 0},
        {{"remove", "--backup", none}, false, "", 0},
        {{"set", "--readonly", "--text", "keep", same, readOnly}, false, "would make " + same + " read-only\n", 0},
        {{"set", "--text", "new", other, text}, false, "would set " + other + "\n", 1},
        {{"import", "--csv", "-"}, false, "would remove the comment of " + other + "\n", 0},
        {{"set", "--text", "new", shut}, true, "", 1},
        {{"set", "--text", "new", foreign}, true, "", 1},
    };
    const std::string table = "SourceFile,Comment\n" + other + ",\n" + same + ",keep\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::vector<std::string> dry = c.arguments;
        dry.insert(dry.begin() + 1, "-n");
        // Both runs of a case go through this function, so they differ in nothing but the -n. The
        // table is passed as standard input every time, and the import case reads it through "-".
        const auto run = [&](std::vector<std::string> arguments) {
            if (!c.asNobody)
                return RunCli(arguments, table);
            arguments.insert(arguments.begin(), unprivileged.begin(), unprivileged.end());
            return RunProgram(arguments, table);
        };
        // Taken for each case and not once for the test, because earlier cases have already
        // changed some files.
        const auto before = stamps();

        const CliRun dryRun = run(dry);
        const auto afterDryRun = stamps();
        const CliRun realRun = run(c.arguments);
        const auto afterRealRun = stamps();

        EXPECT_EQ(dryRun.Out, c.list);
        EXPECT_EQ(dryRun.ExitCode, c.exitCode) << dryRun.Err;
        EXPECT_EQ(realRun.ExitCode, c.exitCode) << realRun.Err;
        EXPECT_EQ(dryRun.Err, realRun.Err);
        EXPECT_EQ(afterDryRun, before);
        for (const std::string& file : files) {
            // The path must stand between a space and a newline or another space, so a path that
            // merely begins with this one does not count as listed.
            const bool listed = c.list.find(" " + file + "\n") != std::string::npos
                                || c.list.find(" " + file + " ") != std::string::npos;
            // Checks both directions: a listed file must have changed and an unlisted one must
            // not. In the cases that fail for want of rights, nothing is listed and nothing may
            // change.
            EXPECT_EQ(afterRealRun.at(file) != before.at(file), listed) << file;
            EXPECT_FALSE(fs::exists(file + ".bak")) << file;
        }
    }
}

// A row that asks for no comment, or that exiftool wrote for a file it could
// not read, leaves its file alone and says so; one file listed under two
// names with the same comment is saved once.
TEST_F(Collections, AnImportChangesOnlyWhatItsTableAsksFor)
{
    const std::string absent = Put("absent.jpg", Photo("keep"));
    const std::string null = Put("null.jpg", Photo("keep"));
    const std::string failed = Put("failed.jpg", Photo("keep"));
    const std::string cleared = Put("cleared.jpg", Photo("old"));
    const std::string twice = Put("twice.JPEG", Photo("old"));
    fs::create_symlink(twice, dir.file("link.jpg"));
    // The table starts with a UTF-8 byte order mark, which must not upset the parser. The comment
    // key is accepted as "Comment", "File:Comment" and "comment", and the row with an exiftool
    // error has no comment key at all.
    const std::string json = "\xEF\xBB\xBF[{\"SourceFile\": \"" + absent + "\"},\n"
                             "{\"SourceFile\": \"" + null + "\", \"Comment\": null},\n"
                             "{\"SourceFile\": \"" + failed + "\", \"ExifTool:Error\": \"File is empty\"},\n"
                             "{\"SourceFile\": \"" + cleared + "\", \"File:Comment\": \"\"},\n"
                             "{\"SourceFile\": \"" + twice + "\", \"comment\": \"new\"},\n"
                             "{\"SourceFile\": \"" + dir.file("link.jpg") + "\", \"Comment\": \"new\"}]\n";

    const CliRun run = RunCli({"import", "--json", "-"}, json);

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "notaline-cli: " + absent + ": left as it is: its row gives no comment\n"
                       "notaline-cli: " + null + ": left as it is: its row gives no comment\n"
                       "notaline-cli: " + failed + ": left as it is: exiftool could not read it (File is empty)\n");
    EXPECT_EQ(ReadBytes(absent), Photo("keep"));
    EXPECT_EQ(ReadBytes(null), Photo("keep"));
    EXPECT_EQ(ReadBytes(failed), Photo("keep"));
    // An empty string is a request to remove the comment, unlike the missing key and the null
    // above, which ask for nothing.
    EXPECT_EQ(ReadBytes(cleared), Photo(std::nullopt));
    EXPECT_EQ(ReadBytes(twice), Photo("new"));
}

TEST_F(Collections, AMalformedTableEndsTheImportBeforeAnyFileIsTouched)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const std::string link = dir.file("link.jpeg");
    fs::create_symlink(a, link);
    // Each message begins with the table's path and the line of the offending row. In the first
    // case the second row reaches a.jpg through the link and asks for another comment, so the
    // conflict is found by the file and not by its name.
    const struct {
        std::string name;
        std::string table;
        std::string message;
    } cases[] = {
        {"t.json",
         "[{\"SourceFile\": \"" + a + "\", \"Comment\": \"new\"},\n{\"SourceFile\": \"" + link
             + "\", \"Comment\": \"\"}]",
         ":2: " + link + " is the file of line 1 (" + a + ") with another comment\n"},
        {"t.json", "[{\"SourceFile\": \"" + a + "\"},\n{\"SourceFile\": \"" + a + "\", \"XMP:Comment\": \"x\"}]",
         ":1: No object has a Comment key\n"},
        {"t.csv", "SourceFile\n" + a + "\n", ":1: The header has no Comment column\n"},
        {"t.csv", "SourceFile,Comment\n" + a + ",new\n\"b.jpg,x\n", ":3: A quoted field is not closed\n"},
        {"t.csv", "SourceFile,Comment\n" + a + ",new\n*,x\n",
         ":3: SourceFile \"*\" (every file) cannot be imported; name each file\n"},
        // In notaline-cli's words, as set and get say it: no source file or line.
        {"t.csv", "SourceFile,Comment\nx.png,new\n",
         ":2: x.png: Not a JPEG by its name: JPEG files are named .jpg, .jpeg, .jpe or .jfif, in any letter case\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The name given to Put carries the extension that selects the format, as the import below
        // has no format option.
        const std::string table = Put(c.name, c.table);

        const CliRun run = RunCli({"import", table});

        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "notaline-cli: " + table + c.message);
        // Several tables hold a valid row for this file ahead of the faulty one. The old comment
        // must survive, so no row may be applied before the whole table has been read.
        EXPECT_EQ(ReadBytes(a), Photo("old"));
    }
}

// A table is parsed as it is read: endless input that is no table ends the
// read at once instead of filling the memory.
TEST_F(Collections, EndlessInputIsNoTableAndIsNotReadToItsEnd)
{
    const CliRun json = RunCli({"import", "--json", "/dev/zero"});
    const CliRun csv = RunCli({"import", "--csv", "/dev/zero"});

    EXPECT_EQ(json.ExitCode, 2);
    EXPECT_THAT(json.Err, StartsWith("notaline-cli: /dev/zero:1: JSON: syntax error"));
    EXPECT_EQ(csv.ExitCode, 2);
    // The zeros contain no comma and no newline, so for CSV they form one endless field. The limit
    // on a field's length is what ends the read.
    EXPECT_EQ(csv.Err, "notaline-cli: /dev/zero:1: A field longer than any comment or file name\n");
}

TEST_F(Collections, AFailingFileIsReportedAndTheRestImported)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const std::string text = Put("text.jpg", "not a photo");
    const std::string c = Put("c.jpg", Photo(std::nullopt));
    // The failing photo is the middle row, so the last one shows that the import went on. Its
    // comment is the number 7, which is stored as the text "7".
    const std::string table = "[{\"SourceFile\": \"" + a + "\", \"Comment\": \"new\"}, {\"SourceFile\": \"" + text
                              + "\", \"Comment\": \"x\"}, {\"SourceFile\": \"" + c + "\", \"Comment\": 7}]";

    const CliRun run = RunCli({"import", "--json", "-"}, table);

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "notaline-cli: " + text + ": " + NotJpegData + "\n");
    EXPECT_EQ(ReadBytes(a), Photo("new"));
    EXPECT_EQ(ReadBytes(c), Photo("7"));
}

TEST_F(Collections, AFolderThatCannotBeReadIsReportedAndTheRestDone)
{
    if (RunProgram({"sh", "-c", "command -v setpriv"}).ExitCode != 0)
        GTEST_SKIP() << "setpriv is not installed";
    // The runs as user 65534 need access to the folder, its subfolder p and the two photos, and
    // each gets it before the program starts.
    fs::permissions(dir.path(), fs::perms::all);
    const std::string a = Put("p/a.jpg", Photo("old"));
    const std::string c = Put("p/c.jpg", Photo("old"));
    Put("p/b/hidden.jpg", Photo("old"));
    for (const std::string& path : {a, c})
        fs::permissions(path, fs::perms::all);
    fs::permissions(dir.file("p"), fs::perms::all);
    // Taken away only after hidden.jpg was written into the folder. By name it falls between a.jpg
    // and c.jpg, so the walk meets the failure before its last photo.
    fs::permissions(dir.file("p/b"), fs::perms::none);

    // Runs without root's rights, because root can read a folder whatever its mode and the failure
    // would not occur.
    const CliRun run = RunProgram(
        {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", NOTALINE_CLI, "get", "-r", dir.file("p")});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "notaline-cli: " + dir.file("p/b") + ": Cannot open folder \"" + dir.file("p/b")
                           + "\". Permission denied\n");
    EXPECT_EQ(run.Out, "==> " + a + " <==\nold\n==> " + c + " <==\nold");
    // Gives the owner access again, without which an ordinary user could not list or empty the
    // folder.
    fs::permissions(dir.file("p/b"), fs::perms::owner_all);
}

TEST_F(Collections, FromNamesTheFileAndTheReason)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const std::string folder = dir.file("folder");
    fs::create_directory(folder);

    const CliRun run = RunCli({"set", "--from", folder, a});

    EXPECT_EQ(run.ExitCode, 2);  // like a table that cannot be read: no photo was tried
    // On Linux a folder can be opened for reading and only the read itself fails, hence "Cannot
    // read" and not "Cannot open".
    EXPECT_EQ(run.Err, "notaline-cli: " + folder + ": Cannot read file \"" + folder + "\". Is a directory\n");
    EXPECT_EQ(ReadBytes(a), Photo("old"));
}

}  // namespace
}  // namespace notaline::test
