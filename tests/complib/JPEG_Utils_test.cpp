/*
 * Runs JPEG_Utils on small files built byte by byte and compares list contents, messages, dates
 * and whole file images. Reading walks the segments from the start-of-image marker and stops at
 * the start of scan; writing takes the old comment off that chain and puts the new one at offset
 * 2. The fixture's store carries the date of its last read from one call to the next, so a write
 * that keeps the date depends on an earlier read. Failure tests also check what stays untouched:
 * the list, the captured date, the file and its folder.
 */
#include "complib/JPEG_Utils.h"

#include "platform/Error.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace notaline {
namespace {

using test::Hex;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::MatchesRegex;

namespace fs = std::filesystem;

// The text box's line view, reduced to what the store does to it.
class RecordedLines : public CommentLines {
public:
    // The three states tell a cleared list from one that was never reached, which an empty string
    // could not do.
    void Clear() override { state = "(cleared)"; }
    void LoadFromPayload(std::string_view payload) override { state = payload; }

    std::string state = "(untouched)";
};

// A segment: marker byte, then the length field and the payload.
std::string Segment(char marker, std::string_view payload)
{
    // The length field counts its own two bytes but not the marker, high byte first: "abc" gives 3
    // + 2 = 5, written 00 05. A payload above 65,533 bytes would lose its upper length bits in the
    // casts below.
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', marker, static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)}
           + std::string(payload);
}

std::string Com(std::string_view payload)
{
    return Segment('\xFE', payload);
}

// An application segment of 18 bytes in all, as in a JFIF header.
const std::string App0 = Segment('\xE0', std::string(14, 'J'));
// The start of picture data: a quantisation table, then the start of scan.
const std::string Picture = Hex("FF DB 00 04 01 02 FF DA 00 02 12 34 FF D9");
const std::string Soi = Hex("FF D8");

// The order of directory_iterator is unspecified, so compare the result in order only where a
// single name is expected.
std::vector<std::string> FolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Turns a thrown Error into its text, and a normal return into "(no error)", so that one
// comparison covers both. Exceptions of other types pass through and fail the test.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(IsJpegFileName, TakesOnlyTheJpgExtensionInAnyCase)
{
    // Only the last extension of the file name counts: "my.photo.jpg" passes, "photo.jpg.bak" does
    // not, and a ".jpg" in a folder name is no help.
    const std::pair<std::string, bool> cases[] = {
        {"photo.jpg", true},
        {"photo.JPG", true},
        {"/a/b/photo.Jpg", true},
        {"my.photo.jpg", true},
        {"photo.jpeg", false},
        {"photo.jpg.bak", false},
        {"photo", false},
        {"/pics.jpg/photo", false},
        {"photo.jp", false},
        {"photo.jpgx", false},
        {"", false},
    };
    for (const auto& [name, passes] : cases)
        EXPECT_EQ(IsJpegFileName(name), passes) << name;
}

class JpegUtilsTest : public ::testing::Test {
protected:
    // Must stay above path, whose initialiser calls it; members are built in the order of
    // declaration.
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    // One store for the whole test, since LastReadCreationTime has to survive between calls.
    JPEG_Utils store;
};

TEST_F(JpegUtilsTest, ReadFollowsTheSegmentChain)
{
    struct Case {
        const char* what;
        std::string file;
        std::string payload;  // what the list holds afterwards
    };
    const std::string maxPayload(MaxCommentPayload, 'x');
    // Offsets follow from the segment sizes: App0 takes 18 bytes after the 2 of Soi, so the next
    // comment starts at 20. In the fill-byte case the second FF is filler, D0 has no length field,
    // and substr(1) drops the FF of Com because the hex string already supplies it. A malformed or
    // cut length field ends the walk without an error.
    const Case cases[] = {
        {"no comment", Soi + App0 + Picture, ""},
        {"comment at offset 2", Soi + Com("abc") + Picture, "abc"},
        {"comment after an application segment at offset 20", Soi + App0 + Com("hi") + Picture, "hi"},
        {"comment behind a segment of odd length", Soi + Segment('\xE1', "A") + Com("hi") + Picture, "hi"},
        {"comment bytes inside an EXIF payload are not taken", Soi + Segment('\xE1', Com("EXIF")) + Com("hi") + Picture,
         "hi"},
        {"only the first comment", Soi + Com("one") + Com("two") + Picture, "one"},
        {"fill bytes and a standalone marker on the chain", Soi + Hex("FF FF D0 FF FF") + Com("hi").substr(1), "hi"},
        {"comment behind the start of scan", Soi + Picture + Com("hi"), ""},
        {"empty payload, length 00 02", Soi + Com("") + Picture, ""},
        {"length FF FF is a 65,533-byte comment", Soi + Com(maxPayload) + Picture, maxPayload},
        {"length 00 00 is malformed", Soi + Hex("FF FE 00 00 61 62") + Picture, ""},
        {"length 00 01 is malformed", Soi + Hex("FF FE 00 01 61 62") + Picture, ""},
        {"length field cut by the end of the file", Soi + Hex("FF FE 00"), ""},
        {"bytes off the chain end the walk", Soi + Hex("00") + Com("hi"), ""},
        {"no start-of-image marker", Hex("89 50") + Com("hi"), ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        RecordedLines lines;
        store.ReadComment(path, lines);
        // ReadComment clears the list for an empty payload as well, so a missing, a malformed and
        // an empty comment look alike here; ReadCommentSegments tells a missing one from an empty
        // one.
        EXPECT_EQ(lines.state, c.payload.empty() ? "(cleared)" : c.payload);
        EXPECT_EQ(store.ReadCommentPayload(path), c.payload);
    }
}

TEST_F(JpegUtilsTest, PayloadRunningPastTheEndIsAReadErrorAndLeavesTheListEmpty)
{
    // The length 00 10 is 16, which promises 14 payload bytes where only 3 follow. Unlike a cut
    // length field, this is an error.
    WriteBytes(path, Soi + Hex("FF FE 00 10 61 62 63"));
    RecordedLines lines;
    EXPECT_EQ(MessageOf([&] { store.ReadComment(path, lines); }), "Stream read error");
    // The list is cleared before the error is thrown, so no text of an earlier photo stays in it.
    EXPECT_EQ(lines.state, "(cleared)");
}

TEST_F(JpegUtilsTest, FilesThatCannotBeOpenedLeaveTheListAsItWas)
{
    fs::create_directory(dir.file("folder.jpg"));
    const std::pair<std::string, std::string> cases[] = {
        {dir.file("missing.jpg"), "No such file or directory"},
        {dir.file("folder.jpg"), "Is a directory"},
    };
    // Opening comes before clearing: when it fails, the list keeps its state, in contrast to a
    // failure while reading the payload.
    for (const auto& [name, reason] : cases) {
        RecordedLines lines;
        EXPECT_EQ(MessageOf([&] { store.ReadComment(name, lines); }), "Cannot open file \"" + name + "\". " + reason);
        EXPECT_EQ(lines.state, "(untouched)");
        EXPECT_EQ(MessageOf([&] { store.WriteComment(name, "abc", false); }),
                  "Cannot open file \"" + name + "\". " + reason);
    }
}

TEST_F(JpegUtilsTest, FileMessagesNameTheFullPath)
{
    // The working directory belongs to the whole process. It is put back before the check, and
    // MessageOf catches the expected Error, so the restore is reached.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    RecordedLines lines;
    const std::string message = MessageOf([&] { store.ReadComment("missing.jpg", lines); });
    fs::current_path(before);
    EXPECT_EQ(message, "Cannot open file \"" + dir.file("missing.jpg") + "\". No such file or directory");
}

TEST_F(JpegUtilsTest, NameFailureComesBeforeAnythingElse)
{
    // The content is a valid JPEG, so only the name can be the cause of the refusal.
    const std::string jpeg = dir.file("photo.jpeg");
    const std::string original = Soi + Com("hi") + Picture;
    WriteBytes(jpeg, original);
    const FileTime captured = store.LastReadCreationTime;
    // The message carries a source line number; the pattern accepts any, so edits to
    // JPEG_Utils.cpp do not break the test.
    const auto nameFailure = MatchesRegex(R"(File is not a JPEG \(JPEG_Utils\.cpp, line [1-9][0-9]*\))");

    RecordedLines lines;
    EXPECT_THAT(MessageOf([&] { store.ReadComment(jpeg, lines); }), nameFailure);
    EXPECT_THAT(MessageOf([&] { store.ReadCommentPayload(jpeg); }), nameFailure);
    EXPECT_THAT(MessageOf([&] { store.WriteComment(jpeg, "abc", true); }), nameFailure);
    EXPECT_EQ(lines.state, "(untouched)");
    // A refused name must not replace the date captured earlier, or a later write that keeps the
    // date would set a wrong one.
    EXPECT_EQ(store.LastReadCreationTime, captured);
    EXPECT_EQ(ReadBytes(jpeg), original);
}

TEST_F(JpegUtilsTest, ReadCapturesTheFileDateAndKeepsItWhenTheFileIsMissing)
{
    WriteBytes(path, Soi + Picture);
    // A date 1000 hours back cannot be mistaken for the time of the test run, and the odd
    // nanoseconds would show any rounding to whole seconds.
    const FileTime date = fs::last_write_time(path) - std::chrono::hours(1000) + std::chrono::nanoseconds(123456789);
    fs::last_write_time(path, date);

    RecordedLines lines;
    store.ReadComment(path, lines);
    EXPECT_EQ(store.LastReadCreationTime, date);
    // The failed read has no date to offer, so the one from the successful read must remain.
    EXPECT_THROW(store.ReadComment(dir.file("missing.jpg"), lines), Error);
    EXPECT_EQ(store.LastReadCreationTime, date);
}

TEST_F(JpegUtilsTest, RewriteReplacesOnlyTheComment)
{
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string result;
    };
    // The new comment always lands right after Soi, wherever the old one stood: "abc" becomes FF
    // FE 00 05 61 62 63 at offset 2. Only the first comment on the chain is cut, the others stay.
    // A segment with a malformed length has no known end, so it is kept byte for byte, and the new
    // comment goes in front of it.
    const Case cases[] = {
        {"into a file without comment", Soi + App0 + Picture, "abc",
         Soi + Hex("FF FE 00 05 61 62 63") + App0 + Picture},
        {"replacing the comment at offset 2", Soi + Com("old comment") + Picture, "abc", Soi + Com("abc") + Picture},
        {"moving the comment after an application segment to offset 2", Soi + App0 + Com("hi") + Picture, "abc",
         Soi + Com("abc") + App0 + Picture},
        {"replacing an empty comment", Soi + Com("") + Picture, "abc", Soi + Com("abc") + Picture},
        {"only the first comment", Soi + Com("one") + App0 + Com("two"), "abc", Soi + Com("abc") + App0 + Com("two")},
        {"empty text removes the comment", Soi + App0 + Com("hi") + Picture, "", Soi + App0 + Picture},
        {"empty text without comment changes nothing", Soi + App0 + Picture, "", Soi + App0 + Picture},
        {"2-byte file", Soi, "abc", Soi + Com("abc")},
        {"2-byte file, empty text", Soi, "", Soi},
        {"text cut at its first NUL", Soi + Picture, std::string("ab\0cd", 5), Soi + Com("ab") + Picture},
        {"comment bytes inside an EXIF payload are not cut", Soi + Segment('\xE1', Com("EXIF")) + Picture, "abc",
         Soi + Com("abc") + Segment('\xE1', Com("EXIF")) + Picture},
        {"a malformed length is never cut", Soi + Hex("FF FE 00 00 61") + Picture, "abc",
         Soi + Com("abc") + Hex("FF FE 00 00 61") + Picture},
        {"nothing behind the start of scan is cut", Soi + Picture + Com("hi"), "abc",
         Soi + Com("abc") + Picture + Com("hi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        store.WriteComment(path, c.text, false);
        EXPECT_EQ(ReadBytes(path), c.result);
        // Also fails if the rewrite leaves a temporary file in the folder.
        EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
    }
}

// In contrast to WriteComment, which cuts the first comment only, CommentsReplaced::Every cuts all
// those before the start of scan, empty ones included.
TEST_F(JpegUtilsTest, RemovingEveryCommentTakesEachSegmentOnTheChainAndNothingElse)
{
    const std::string exif = Segment('\xE1', Com("EXIF"));
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {"three comments", Soi + Com("one") + App0 + Com("") + Com("three") + Picture, "", Soi + App0 + Picture},
        {"a new comment in place of all", Soi + Com("one") + App0 + Com("two") + Picture, "new",
         Soi + Com("new") + App0 + Picture},
        {"comment bytes inside EXIF and behind the scan stay", Soi + exif + Com("a") + Picture + Com("b"), "",
         Soi + exif + Picture + Com("b")},
        {"no comment at all", Soi + App0 + Picture, "", Soi + App0 + Picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        // Staging and committing are separate steps; the file is compared only after CommitAlone
        // has taken the staged replacement.
        StagedReplacement staged = JPEG_Utils::StageComment(path, c.text, CommentsReplaced::Every);
        CommitAlone(staged);
        EXPECT_EQ(ReadBytes(path), c.result);
    }
}

TEST_F(JpegUtilsTest, ReadingTheSegmentsCountsThoseAfterTheFirstAndRefusesWhatIsNoJpeg)
{
    // Three comments stand on the chain, so Further is 2: the empty one counts, the one behind the
    // scan does not.
    WriteBytes(path, Soi + Com("one") + App0 + Com("") + Com("three") + Picture + Com("behind"));
    const CommentSegments three = JPEG_Utils::ReadCommentSegments(path);
    EXPECT_EQ(three.First, "one");
    EXPECT_EQ(three.Further, 2u);

    WriteBytes(path, Soi + App0 + Picture);
    // First is nullopt without a comment and an empty string for a comment of length 00 02;
    // callers must not treat the two as the same.
    EXPECT_EQ(JPEG_Utils::ReadCommentSegments(path).First, std::nullopt);
    WriteBytes(path, Soi + Com("") + Picture);
    EXPECT_EQ(JPEG_Utils::ReadCommentSegments(path).First, "");

    // Here an empty file gets the same message as other content, while WriteComment reports a read
    // error for it.
    for (const std::string& notJpeg : {std::string("\x89PNG\r\n"), std::string("text"), std::string()}) {
        WriteBytes(path, notJpeg);
        EXPECT_EQ(MessageOf([&] { JPEG_Utils::ReadCommentSegments(path); }),
                  "File is not a JPEG: it does not begin with the start-of-image marker FF D8");
    }
}

TEST_F(JpegUtilsTest, RewriteThatCannotBeDoneLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string message;
    };
    // A file too short for the two marker bytes is a read error, not a wrong format. The longest
    // text here has 65,534 bytes; with the 2 of the length field that makes 65,536, one more than
    // 16 bits can hold.
    const Case cases[] = {
        {"empty file", "", "abc", "Stream read error"},
        {"1-byte file", Hex("FF"), "abc", "Stream read error"},
        {"comment running past the end", Soi + Hex("FF FE 00 10 61 62"), "abc", "Stream read error"},
        {"not a JPEG", Hex("89 50 4E 47 0D 0A 1A 0A") + Com("hi"), "abc",
         "File is not a JPEG: it does not begin with the start-of-image marker FF D8"},
        {"text one byte over the limit", Soi + Com("hi") + Picture, std::string(MaxCommentPayload + 1, 'x'),
         "Comment too long: a JPEG comment holds at most 65,533 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        EXPECT_EQ(MessageOf([&] { store.WriteComment(path, c.text, false); }), c.message);
        // Each refusal must come before the photo is altered, so the bytes are compared with the
        // input even for files that were broken from the start.
        EXPECT_EQ(ReadBytes(path), c.file);
    }
}

TEST_F(JpegUtilsTest, LongestCommentIsWrittenWithLengthFFFFAndReadBack)
{
    // 65,533 bytes plus the 2 of the length field make 65,535, or FF FF, the highest value the
    // field can hold.
    const std::string text(MaxCommentPayload, 'x');
    WriteBytes(path, Soi + Picture);
    store.WriteComment(path, text, false);
    EXPECT_EQ(ReadBytes(path), Soi + Hex("FF FE FF FF") + text + Picture);
    EXPECT_EQ(store.ReadCommentPayload(path), text);
}

TEST_F(JpegUtilsTest, KeepDatePutsBackTheDateOfTheLastRead)
{
    for (const bool keepDate : {true, false}) {
        SCOPED_TRACE(keepDate ? "keep date" : "new date");
        WriteBytes(path, Soi + Picture);
        const FileTime date =
            fs::last_write_time(path) - std::chrono::hours(1000) + std::chrono::nanoseconds(987654321);
        fs::last_write_time(path, date);
        RecordedLines lines;
        // This read is what hands the date to the store; WriteComment takes no date of its own.
        store.ReadComment(path, lines);

        store.WriteComment(path, "abc", keepDate);
        // One comparison serves both rounds: the dates must be equal with keepDate and must differ
        // without it.
        EXPECT_EQ(fs::last_write_time(path) == date, keepDate);
    }
}

TEST_F(JpegUtilsTest, FailedWriteLeavesTheFileUnchangedAndNothingBesideIt)
{
    const std::string original = Soi + App0 + Com("hi") + Picture;
    WriteBytes(path, original);
    {
        // The limit of 8 bytes is less than the new comment segment alone, so writing the
        // replacement fails. The original, 40 bytes long, has to be written before the limit
        // starts, and the block ends the limit before the checks run.
        test::FileSizeLimit limit(8);
        EXPECT_EQ(MessageOf([&] { store.WriteComment(path, "a longer comment", false); }), "Stream write error");
    }
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
}

}  // namespace
}  // namespace notaline
