// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"

#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace notaline::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Com(std::string_view payload)
{
    return CommentSegment(payload);
}

const std::string App0 = Segment(0xE0, "JFIF-like header");

// A photo whose segments around the comment show whether a save kept them.
std::string Photo(std::optional<std::string_view> comment)
{
    return JpegWithComment(comment, App0 + Picture);
}

// What tells a rewritten file from one left alone.
struct FileStamp {
    ino_t Inode;
    std::int64_t ModifiedNs;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path);
    return {status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

class Collections : public ::testing::Test {
protected:
    TempDir dir;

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
    std::map<std::string, std::string> original;
    for (const auto& [name, comment] : RoundTripComments)
        original[Put(name, Photo(comment))] = Photo(comment);
    const std::string unchanged = dir.file("photos/plain.jpg");

    for (const char* format : {"--json", "--csv"}) {
        SCOPED_TRACE(format);
        const CliRun exported = RunCli({"get", "-r", format, dir.file("photos")});
        ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
        const std::string table = dir.file(format == std::string("--json") ? "table.json" : "table.CSV");
        WriteBytes(table, exported.Out);
        for (const auto& [path, bytes] : original) {
            if (path != unchanged) {
                ASSERT_EQ(RunCli({"set", "--text", "changed", path}).ExitCode, 0);
            }
        }
        const FileStamp before = StampOf(unchanged);

        const CliRun imported = RunCli({"import", table});

        EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
        EXPECT_EQ(imported.Err, "");
        for (const auto& [path, bytes] : original)
            EXPECT_EQ(ReadBytes(path), bytes) << path;
        EXPECT_EQ(StampOf(unchanged), before) << "a file whose comment was already right was rewritten";
    }
}

TEST_F(Collections, AnEmptyCommentSegmentIsExportedAndImportedAsNoComment)
{
    const std::string file = Put("empty.jpg", Photo(""));
    const CliRun exported = RunCli({"get", "--csv", file});
    EXPECT_EQ(exported.Out, "SourceFile,Comment\n" + file + ",\n");
    EXPECT_EQ(RunCli({"get", "--json", file}).Out,
              "[{\n  \"SourceFile\": " + nlohmann::json(file).dump() + ",\n  \"Comment\": \"\"\n}]\n");

    EXPECT_EQ(RunCli({"import", "--csv", "-"}, exported.Out).ExitCode, 0);

    EXPECT_EQ(ReadBytes(file), Photo(std::nullopt));
}

TEST_F(Collections, GetOfSeveralFilesNamesEachAndReportsWhatItCannotShow)
{
    const std::string a = Put("a.jpg", Photo("first"));
    const std::string png = Put("b.jpg", "\x89PNG\r\n\x1a\n");
    const std::string more = Put("c.jpg", Hex("FF D8") + Com("one") + App0 + Com("two") + Com("three") + Picture);
    const std::string none = Put("d.jpg", Photo(std::nullopt));

    const CliRun plain = RunCli({"get", a, png, more, none});
    const CliRun json = RunCli({"get", "--json", a, png, more, none});

    EXPECT_EQ(plain.ExitCode, 1);
    EXPECT_EQ(plain.Out, "==> " + a + " <==\nfirst\n==> " + more + " <==\none\n==> " + none + " <==\n");
    EXPECT_EQ(plain.Err, "notaline-cli: " + png
                             + ": File is not a JPEG: it does not begin with the start-of-image marker FF D8\n"
                               "notaline-cli: "
                             + more + ": 2 further comment segments not shown (remove takes them all)\n");
    EXPECT_EQ(json.ExitCode, 1);
    EXPECT_EQ(json.Err, plain.Err);
    const nlohmann::json rows = nlohmann::json::parse(json.Out);
    EXPECT_EQ(rows, nlohmann::json::parse(R"([{"SourceFile": ")" + a + R"(", "Comment": "first"},
        {"SourceFile": ")" + more + R"(", "Comment": "one"}, {"SourceFile": ")"
                                          + none + R"("}])"));
}

TEST_F(Collections, RemoveTakesEveryCommentSegmentAndSetOnlyTheFirst)
{
    const std::string more = Hex("FF D8") + Com("one") + App0 + Com("two") + Picture;
    const std::string removed = Put("removed.jpg", more);
    const std::string set = Put("set.jpg", more);

    EXPECT_EQ(RunCli({"remove", removed}).ExitCode, 0);
    EXPECT_EQ(RunCli({"set", "--text", "new", set}).ExitCode, 0);

    EXPECT_EQ(ReadBytes(removed), Hex("FF D8") + App0 + Picture);
    EXPECT_EQ(ReadBytes(set), Hex("FF D8") + Com("new") + App0 + Com("two") + Picture);
}

TEST_F(Collections, EachFileIsSavedOnceHoweverManyNamesLeadToIt)
{
    const std::string file = Put("p/a.jpg", Photo("old"));
    fs::create_symlink("a.jpg", dir.file("p/link.jpg"));

    const CliRun named = RunCli({"set", "--text", "new", file, file, dir.file("p/link.jpg"), file});
    const CliRun walked = RunCli({"get", "-r", dir.file("p"), dir.file("p/link.jpg"), dir.file("p")});

    EXPECT_EQ(named.ExitCode, 0) << named.Err;
    EXPECT_EQ(named.Err, "");
    EXPECT_EQ(ReadBytes(file), Photo("new"));
    EXPECT_EQ(walked.Out, "==> " + file + " <==\nnew");
}

TEST_F(Collections, AWalkSkipsALinkOutOfItsFolderWithANote)
{
    const std::string inside = Put("p/a.jpg", Photo("old"));
    const std::string outside = Put("private/b.jpg", Photo("old"));
    fs::create_symlink("../private/b.jpg", dir.file("p/out.jpg"));

    const CliRun run = RunCli({"set", "-r", "--text", "new", dir.file("p")});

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
        table.push_back({{"SourceFile", files.back()}, {"Comment", "imported"}});
    }
    const std::string tableFile = dir.file("table.json");
    WriteBytes(tableFile, table.dump());
    struct Command {
        std::vector<std::string> Arguments;
        std::string Comment;  // what every file holds afterwards
    };
    const Command commands[] = {
        {{"import", tableFile}, "imported"},
        {{"set", "-r", "--text", "walked", dir.file("t")}, "walked"},
        {{"set", "-r", "--backup", "--text", "backed up", dir.file("t")}, "backed up"},
    };

    for (const Command& command : commands) {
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
    const std::string table = Put("t.csv", "SourceFile,Comment\n" + same + ",keep\n" + other + ",\n" + none + ",x\n");
    const std::map<std::string, FileStamp> before = {
        {same, StampOf(same)}, {other, StampOf(other)}, {none, StampOf(none)}};

    const CliRun set = RunCli({"set", "-n", "-r", "--text", "keep", dir.file("p")});
    const CliRun remove = RunCli({"remove", "--dry-run", "-r", dir.file("p")});
    const CliRun import = RunCli({"import", "-n", table});

    EXPECT_EQ(set.Out, "would set " + none + "\nwould set " + other + "\n");
    EXPECT_EQ(remove.Out, "would remove the comment of " + other + "\nwould remove the comment of " + same + "\n");
    EXPECT_EQ(import.Out, "would remove the comment of " + other + "\nwould set " + none + "\n");
    for (const CliRun& run : {set, remove, import})
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
    for (const auto& [path, stamp] : before)
        EXPECT_EQ(StampOf(path), stamp) << path;
    EXPECT_THAT(FolderNames(dir.file("p")), ElementsAre("none.jpg", "other.jpg", "same.jpg"));
}

TEST_F(Collections, AMalformedTableEndsTheImportBeforeAnyFileIsTouched)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const struct {
        std::string name;
        std::string table;
        std::string message;
    } cases[] = {
        {"t.json", "[{\"SourceFile\": \"" + a + "\", \"Comment\": \"new\"},\n{\"SourceFile\": \"" + a + "\"}]",
         ":2: " + a + " is listed twice (first on line 1)\n"},
        {"t.csv", "SourceFile,Comment\n" + a + ",new\n\"b.jpg,x\n", ":3: A quoted field is not closed\n"},
        {"t.csv", "SourceFile,Comment\n" + a + ",new\n*,x\n",
         ":3: SourceFile \"*\" (every file) cannot be imported; name each file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = Put(c.name, c.table);

        const CliRun run = RunCli({"import", table});

        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "notaline-cli: " + table + c.message);
        EXPECT_EQ(ReadBytes(a), Photo("old"));
    }
}

TEST_F(Collections, AFailingFileIsReportedAndTheRestImported)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const std::string text = Put("text.jpg", "not a photo");
    const std::string c = Put("c.jpg", Photo(std::nullopt));
    const std::string table = "[{\"SourceFile\": \"" + a + "\", \"Comment\": \"new\"}, {\"SourceFile\": \"" + text
                              + "\", \"Comment\": \"x\"}, {\"SourceFile\": \"" + c + "\", \"Comment\": 7}]";

    const CliRun run = RunCli({"import", "--json", "-"}, table);

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "notaline-cli: " + text
                           + ": File is not a JPEG: it does not begin with the start-of-image marker FF D8\n");
    EXPECT_EQ(ReadBytes(a), Photo("new"));
    EXPECT_EQ(ReadBytes(c), Photo("7"));
}

TEST_F(Collections, AFolderThatCannotBeReadIsReportedAndTheRestDone)
{
    if (RunProgram({"sh", "-c", "command -v setpriv"}).ExitCode != 0)
        GTEST_SKIP() << "setpriv is not installed";
    fs::permissions(dir.path(), fs::perms::all);
    const std::string a = Put("p/a.jpg", Photo("old"));
    const std::string c = Put("p/c.jpg", Photo("old"));
    Put("p/b/hidden.jpg", Photo("old"));
    for (const std::string& path : {a, c})
        fs::permissions(path, fs::perms::all);
    fs::permissions(dir.file("p"), fs::perms::all);
    fs::permissions(dir.file("p/b"), fs::perms::none);

    const CliRun run = RunProgram(
        {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", NOTALINE_CLI, "get", "-r", dir.file("p")});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "notaline-cli: " + dir.file("p/b") + ": Cannot open folder \"" + dir.file("p/b")
                           + "\". Permission denied\n");
    EXPECT_EQ(run.Out, "==> " + a + " <==\nold\n==> " + c + " <==\nold");
    fs::permissions(dir.file("p/b"), fs::perms::owner_all);
}

TEST_F(Collections, FromNamesTheFileAndTheReason)
{
    const std::string a = Put("a.jpg", Photo("old"));
    const std::string folder = dir.file("folder");
    fs::create_directory(folder);

    const CliRun run = RunCli({"set", "--from", folder, a});

    EXPECT_EQ(run.ExitCode, 2);  // like a table that cannot be read: no photo was tried
    EXPECT_EQ(run.Err, "notaline-cli: " + folder + ": Cannot read file \"" + folder + "\". Is a directory\n");
    EXPECT_EQ(ReadBytes(a), Photo("old"));
}

}  // namespace
}  // namespace notaline::test
