// SPDX-License-Identifier: MIT
#include "formats/CommentRead.h"
#include "core/CommentLines.h"
#include "formats/JpegName.h"

#include "platform/Error.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/MinimalJpeg.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include <sys/syscall.h>

namespace notaline {
namespace {

using test::CommentSegment;
using test::ErrorMessage;
using test::FolderNames;
using test::Hex;
using test::Picture;
using test::ReadBytes;
using test::Segment;
using test::TempDir;
using test::WriteBytes;
using ::testing::MatchesRegex;

namespace fs = std::filesystem;

// The text box's line view, reduced to what the store does to it.
class RecordedLines : public CommentLines {
public:
    void Clear() override { state = "(cleared)"; }
    void LoadFromPayload(std::string_view payload) override { state = payload; }

    // The starting value is neither empty nor equal to what Clear leaves, so a read that fails
    // before it touches the list can be told from one that cleared it.
    std::string state = "(untouched)";
};

// An application segment of 18 bytes in all, as in a JFIF header.
const std::string App0 = Segment(0xE0, std::string(14, 'J'));
// The marker is two bytes long, so the first segment begins at offset 2. With App0 and its 18
// bytes in between, the next one begins at offset 20.
const std::string Soi = Hex("FF D8");
// Shared by the tests of ReadCommentSegments and SavePhoto, which refuse the same content with the
// same words.
const std::string NotJpegData =
    "File is not a JPEG: it does not begin with the start-of-image marker FF D8 and a segment";

TEST(IsJpegFileName, TakesTheNamesOfTheJpegFamilyInAnyCase)
{
    // The extension is taken from the last path component and from its last dot: "/pics.jpg/photo"
    // fails although a folder ends in .jpg, and "photo.jpg.bak" fails because its extension is
    // .bak. Near misses such as .jfi, .jp and .jpgx hold the accepted set to .jpg, .jpeg, .jpe and
    // .jfif.
    const std::pair<std::string, bool> cases[] = {
        {"photo.jpg", true},      {"photo.JPG", true},   {"/a/b/photo.Jpg", true},
        {"my.photo.jpg", true},   {"photo.jpeg", true},  {"photo.JPE", true},
        {"photo.jFIF", true},     {"photo.jfi", false},  {"photo.png", false},
        {"photo.jpg.bak", false}, {"photo", false},      {"/pics.jpg/photo", false},
        {"photo.jp", false},      {"photo.jpgx", false}, {"", false},
    };
    for (const auto& [name, passes] : cases)
        EXPECT_EQ(IsJpegFileName(name), passes) << name;
}

// GoogleTest builds a new fixture object for each test, so folders, files and the captured date do
// not carry over from one test to the next.
class CommentReadAndSave : public ::testing::Test {
protected:
    TempDir dir;
    // Has to stay declared after dir: members are initialised in order of declaration, and this
    // one calls dir.file().
    const std::string path = dir.file("photo.jpg");
    FileTime readTime{};  // what the last read captured, which keep-date puts back
};

// A chain that breaks off or holds a malformed length counts as a file without comment, not as an
// error. ReadComment and ReadCommentPayload run on the same bytes and must agree.
TEST_F(CommentReadAndSave, ReadFollowsTheSegmentChain)
{
    struct Case {
        const char* what;
        std::string file;
        std::string payload;  // what the list holds afterwards
    };
    // The two-byte length field counts itself, so its highest value, FF FF or 65,535, leaves
    // 65,533 bytes for the payload.
    const std::string maxPayload(MaxCommentPayload, 'x');
    // The fill-byte case spells out FF D8, FF, FF D0, FF, FF FE 00 04 68 69. The lone FF bytes are
    // fill, and D0 is a marker without a length field; a walk that looked for a length after it
    // would take the following FF FF for one and miss the comment. In the odd-length case the
    // comment starts at offset 7, because segments are not padded to even offsets.
    const Case cases[] = {
        {"no comment", Soi + App0 + Picture, ""},
        {"comment at offset 2", Soi + CommentSegment("abc") + Picture, "abc"},
        {"comment after an application segment at offset 20", Soi + App0 + CommentSegment("hi") + Picture, "hi"},
        {"comment behind a segment of odd length", Soi + Segment(0xE1, "A") + CommentSegment("hi") + Picture, "hi"},
        {"comment bytes inside an EXIF payload are not taken",
         Soi + Segment(0xE1, CommentSegment("EXIF")) + CommentSegment("hi") + Picture, "hi"},
        {"only the first comment", Soi + CommentSegment("one") + CommentSegment("two") + Picture, "one"},
        {"fill bytes and a standalone marker on the chain",
         Soi + Hex("FF FF D0 FF FF") + CommentSegment("hi").substr(1), "hi"},
        {"comment behind the start of scan", Soi + Picture + CommentSegment("hi"), ""},
        {"empty payload, length 00 02", Soi + CommentSegment("") + Picture, ""},
        {"length FF FF is a 65,533-byte comment", Soi + CommentSegment(maxPayload) + Picture, maxPayload},
        {"length 00 00 is malformed", Soi + Hex("FF FE 00 00 61 62") + Picture, ""},
        {"length 00 01 is malformed", Soi + Hex("FF FE 00 01 61 62") + Picture, ""},
        {"length field cut by the end of the file", Soi + Hex("FF FE 00"), ""},
        {"bytes off the chain end the walk", Soi + Hex("00") + CommentSegment("hi"), ""},
        {"no start-of-image marker", Hex("89 50") + CommentSegment("hi"), ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        // Made anew for each case, so that a state left by the case before cannot pass for a
        // result of this one.
        RecordedLines lines;
        ReadComment(path, readTime, lines);
        // An empty comment and a missing one look alike here: both must end in Clear. Loading an
        // empty payload would leave an empty state instead of "(cleared)" and fail.
        EXPECT_EQ(lines.state, c.payload.empty() ? "(cleared)" : c.payload);
        EXPECT_EQ(ReadCommentPayload(path), c.payload);
    }
}

TEST_F(CommentReadAndSave, PayloadRunningPastTheEndIsAReadErrorAndLeavesTheListEmpty)
{
    // The length 00 10 is 16 and counts its own two bytes, so it promises 14 payload bytes where
    // the file has 3. Unlike a length field that is itself cut short, which reads as no comment,
    // this is an error, and the 3 bytes are not handed on.
    WriteBytes(path, Soi + Hex("FF FE 00 10 61 62 63"));
    RecordedLines lines;
    EXPECT_EQ(ErrorMessage([&] { ReadComment(path, readTime, lines); }), "Stream read error");
    // The list is cleared before the payload is read, so after the failure it shows neither an
    // earlier comment nor part of this one.
    EXPECT_EQ(lines.state, "(cleared)");
}

TEST_F(CommentReadAndSave, FilesThatCannotBeOpenedLeaveTheListAsItWas)
{
    // The folder's name ends in .jpg so that it passes the name check and the failure comes from
    // opening it.
    fs::create_directory(dir.file("folder.jpg"));
    const std::pair<std::string, std::string> cases[] = {
        {dir.file("missing.jpg"), "No such file or directory"},
        {dir.file("folder.jpg"), "Is a directory"},
    };
    for (const auto& [name, reason] : cases) {
        RecordedLines lines;
        EXPECT_EQ(ErrorMessage([&] { ReadComment(name, readTime, lines); }),
                  "Cannot open file \"" + name + "\". " + reason);
        // Opening comes before clearing: a file that cannot be opened must not cost the user the
        // text already in the list.
        EXPECT_EQ(lines.state, "(untouched)");
        EXPECT_EQ(ErrorMessage([&] { SavePhoto(name, "abc", {}); }), "Cannot open file \"" + name + "\". " + reason);
    }
}

TEST_F(CommentReadAndSave, FileMessagesNameTheFullPath)
{
    const fs::path before = fs::current_path();
    // The name given below is relative, so it has to be resolved against this folder for the
    // message to show the full path.
    fs::current_path(dir.path());
    RecordedLines lines;
    const std::string message = ErrorMessage([&] { ReadComment("missing.jpg", readTime, lines); });
    // The working directory belongs to the whole process. It is put back before the check, so that
    // later tests do not start in this test's folder.
    fs::current_path(before);
    EXPECT_EQ(message, "Cannot open file \"" + dir.file("missing.jpg") + "\". No such file or directory");
}

// The content is a sound JPEG with a comment, so the name alone can be the reason for refusal.
// Both reads and the save must give that reason before they change the list, the captured date or
// the file.
TEST_F(CommentReadAndSave, NameFailureComesBeforeAnythingElse)
{
    const std::string jpeg = dir.file("photo.jpg.bak");
    const std::string original = Soi + CommentSegment("hi") + Picture;
    WriteBytes(jpeg, original);
    const FileTime captured = readTime;
    // The message carries a source line, and the pattern takes any positive number there, so edits
    // that shift lines in JpegName.cpp do not break the test. MatchesRegex compares the whole
    // message, not a part of it.
    const auto nameFailure = MatchesRegex(R"(File is not a JPEG \(JpegName\.cpp, line [1-9][0-9]*\))");

    RecordedLines lines;
    EXPECT_THAT(ErrorMessage([&] { ReadComment(jpeg, readTime, lines); }), nameFailure);
    EXPECT_THAT(ErrorMessage([&] { ReadCommentPayload(jpeg); }), nameFailure);
    EXPECT_THAT(ErrorMessage([&] { SavePhoto(jpeg, "abc", {.KeepDate = true, .ReadOnly = std::nullopt}); }),
                nameFailure);
    EXPECT_EQ(lines.state, "(untouched)");
    EXPECT_EQ(readTime, captured);
    EXPECT_EQ(ReadBytes(jpeg), original);
}

TEST_F(CommentReadAndSave, ReadCapturesTheFileDateAndKeepsItWhenTheFileIsMissing)
{
    WriteBytes(path, Soi + Picture);
    // Going back 1000 hours sets the date well apart from that of the write just above. The added
    // nanoseconds move even a whole-second time off the second, so a capture that drops fractions
    // would show.
    const FileTime date = fs::last_write_time(path) - std::chrono::hours(1000) + std::chrono::nanoseconds(123456789);
    fs::last_write_time(path, date);

    RecordedLines lines;
    ReadComment(path, readTime, lines);
    EXPECT_EQ(readTime, date);
    EXPECT_THROW(ReadComment(dir.file("missing.jpg"), readTime, lines), Error);
    // A failed read must leave the earlier date standing, since a later save with KeepDate would
    // otherwise put back a date that belongs to no file read.
    EXPECT_EQ(readTime, date);
}

// A file, the text written into it, and the file afterwards.
struct RewriteCase {
    const char* what;
    std::string file;
    // Empty text asks for the comment to be removed, not for an empty comment segment.
    std::string text;
    std::string result;
};

TEST_F(CommentReadAndSave, RewriteReplacesOnlyTheComment)
{
    // A new comment goes to offset 2, wherever the old one lay. In the moving case the old
    // segment, 6 bytes at offset 20, is cut, and FF FE 00 05 61 62 63 goes in at offset 2, so App0
    // now starts at offset 9. The text with NUL bytes is built with an explicit length, because a
    // plain literal would end at the first NUL.
    const RewriteCase cases[] = {
        {"into a file without comment", Soi + App0 + Picture, "abc",
         Soi + Hex("FF FE 00 05 61 62 63") + App0 + Picture},
        {"replacing the comment at offset 2", Soi + CommentSegment("old comment") + Picture, "abc",
         Soi + CommentSegment("abc") + Picture},
        {"moving the comment after an application segment to offset 2", Soi + App0 + CommentSegment("hi") + Picture,
         "abc", Soi + CommentSegment("abc") + App0 + Picture},
        {"replacing an empty comment", Soi + CommentSegment("") + Picture, "abc",
         Soi + CommentSegment("abc") + Picture},
        {"only the first comment", Soi + CommentSegment("one") + App0 + CommentSegment("two"), "abc",
         Soi + CommentSegment("abc") + App0 + CommentSegment("two")},
        {"empty text removes the comment", Soi + App0 + CommentSegment("hi") + Picture, "", Soi + App0 + Picture},
        {"empty text without comment changes nothing", Soi + App0 + Picture, "", Soi + App0 + Picture},
        {"3-byte file", Soi + Hex("FF"), "abc", Soi + CommentSegment("abc") + Hex("FF")},
        {"every byte, NUL included", Soi + Picture, std::string("ab\0cd\0", 6),
         Soi + CommentSegment(std::string("ab\0cd\0", 6)) + Picture},
        {"comment bytes inside an EXIF payload are not cut", Soi + Segment(0xE1, CommentSegment("EXIF")) + Picture,
         "abc", Soi + CommentSegment("abc") + Segment(0xE1, CommentSegment("EXIF")) + Picture},
        {"a malformed length is never cut", Soi + Hex("FF FE 00 00 61") + Picture, "abc",
         Soi + CommentSegment("abc") + Hex("FF FE 00 00 61") + Picture},
        {"nothing behind the start of scan is cut", Soi + Picture + CommentSegment("hi"), "abc",
         Soi + CommentSegment("abc") + Picture + CommentSegment("hi")},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        SavePhoto(path, c.text, {});
        EXPECT_EQ(ReadBytes(path), c.result);
        // The photo must be alone in its folder: a temporary file left by the save would show up
        // here as a second name.
        EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
    }
}

// With CommentsReplaced::Every the cut covers the whole segment chain, where SavePhoto above takes
// out the first comment and leaves a second one in place. Segment payloads and the data behind the
// start of scan are outside the chain either way.
TEST_F(CommentReadAndSave, RemovingEveryCommentTakesEachSegmentOnTheChainAndNothingElse)
{
    const std::string exif = Segment(0xE1, CommentSegment("EXIF"));
    const RewriteCase cases[] = {
        {"three comments", Soi + CommentSegment("one") + App0 + CommentSegment("") + CommentSegment("three") + Picture,
         "", Soi + App0 + Picture},
        {"a new comment in place of all", Soi + CommentSegment("one") + App0 + CommentSegment("two") + Picture, "new",
         Soi + CommentSegment("new") + App0 + Picture},
        {"comment bytes inside EXIF and behind the scan stay",
         Soi + exif + CommentSegment("a") + Picture + CommentSegment("b"), "",
         Soi + exif + Picture + CommentSegment("b")},
        {"no comment at all", Soi + App0 + Picture, "", Soi + App0 + Picture},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        const CommentChange change[] = {{path, c.text, CommentsReplaced::Every}};
        // SavePhotos hands a failure to this callback as an exception pointer, and a null pointer
        // means success. Should the callback not run at all, the byte comparison below still
        // catches a missing save in the cases that change the file.
        SavePhotos(change, {}, [](const std::string&, std::exception_ptr failure, bool) {
            EXPECT_FALSE(failure) << "the save failed";
        });
        EXPECT_EQ(ReadBytes(path), c.result);
    }
}

TEST_F(CommentReadAndSave, ReadingTheSegmentsCountsThoseAfterTheFirstAndRefusesWhatIsNoJpeg)
{
    // Of the five stretches of data that matter here, "one" is the first comment, the empty one
    // and "three" are the 2 further ones, App0 is no comment, and "behind" lies past the start of
    // scan and is not counted.
    WriteBytes(path, Soi + CommentSegment("one") + App0 + CommentSegment("") + CommentSegment("three") + Picture
                         + CommentSegment("behind"));
    const CommentSegments three = ReadCommentSegments(path);
    EXPECT_EQ(three.First, "one");
    EXPECT_EQ(three.Further, 2u);

    WriteBytes(path, Soi + App0 + Picture);
    // No comment gives an empty optional, while a comment without text gives an empty string.
    // ReadCommentPayload returns an empty string for both.
    EXPECT_EQ(ReadCommentSegments(path).First, std::nullopt);
    WriteBytes(path, Soi + CommentSegment("") + Picture);
    EXPECT_EQ(ReadCommentSegments(path).First, "");

    // The last input starts with FF D8 but goes on with 00, which begins no segment. ReadComment
    // passes over such a file as one without comment; ReadCommentSegments refuses it, and so does
    // a save.
    for (const std::string& notJpeg :
         {std::string("\x89PNG\r\n"), std::string("text"), Soi, Soi + Hex("00 FF FE 00 04 68 69")}) {
        WriteBytes(path, notJpeg);
        EXPECT_EQ(ErrorMessage([&] { ReadCommentSegments(path); }), NotJpegData);
    }
    WriteBytes(path, "");
    EXPECT_EQ(ErrorMessage([&] { ReadCommentSegments(path); }), "File is not a JPEG: it is empty");

    // The content decides, whatever the name: a backup is read too.
    const std::string backup = path + ".bak";
    // ReadCommentPayload turns down a name like this one before looking at the content.
    WriteBytes(backup, Soi + CommentSegment("kept") + Picture);
    EXPECT_EQ(ReadCommentSegments(backup).First, "kept");
}

// A save has to find every reason for refusal before it replaces the file, so the bytes afterwards
// must equal the bytes before.
TEST_F(CommentReadAndSave, RewriteThatCannotBeDoneLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string message;
    };
    // Files of 0 and 1 bytes cannot supply the two-byte marker and end as read errors, not as "not
    // a JPEG". In the third case the length 16 promises 14 payload bytes and 2 are there. Text of
    // 65,534 bytes would need the length 65,536, one more than two bytes can hold.
    const Case cases[] = {
        {"empty file", "", "abc", "Stream read error"},
        {"1-byte file", Hex("FF"), "abc", "Stream read error"},
        {"comment running past the end", Soi + Hex("FF FE 00 10 61 62"), "abc", "Stream read error"},
        {"not a JPEG", Hex("89 50 4E 47 0D 0A 1A 0A") + CommentSegment("hi"), "abc", NotJpegData},
        {"start-of-image marker alone", Soi, "abc", NotJpegData},
        {"start-of-image marker and no segment", Soi + Hex("00 FF FE 00 04 68 69"), "abc", NotJpegData},
        {"text one byte over the limit", Soi + CommentSegment("hi") + Picture, std::string(MaxCommentPayload + 1, 'x'),
         "Comment too long: a JPEG comment holds at most 65,533 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        EXPECT_EQ(ErrorMessage([&] { SavePhoto(path, c.text, {}); }), c.message);
        EXPECT_EQ(ReadBytes(path), c.file);
    }
}

TEST_F(CommentReadAndSave, LongestCommentIsWrittenWithLengthFFFFAndReadBack)
{
    const std::string text(MaxCommentPayload, 'x');
    WriteBytes(path, Soi + Picture);
    SavePhoto(path, text, {});
    // The header is spelled out in hex and not built with CommentSegment, so a mistake in that
    // helper's length cannot hide one in the save.
    EXPECT_EQ(ReadBytes(path), Soi + Hex("FF FE FF FF") + text + Picture);
    EXPECT_EQ(ReadCommentPayload(path), text);
}

TEST_F(CommentReadAndSave, KeepDatePutsBackTheDateOfTheLastRead)
{
    for (const bool keepDate : {true, false}) {
        SCOPED_TRACE(keepDate ? "keep date" : "new date");
        WriteBytes(path, Soi + Picture);
        const FileTime date =
            fs::last_write_time(path) - std::chrono::hours(1000) + std::chrono::nanoseconds(987654321);
        fs::last_write_time(path, date);
        RecordedLines lines;
        // The read has to come before the save, because it fills readTime, the date that the save
        // is given to put back.
        ReadComment(path, readTime, lines);

        SavePhoto(path, "abc", {.KeepDate = keepDate, .ReadOnly = std::nullopt}, readTime);
        // One comparison covers both settings: with KeepDate the dates must be equal, without it
        // they must differ. The write itself cannot bring about equality, since the old date lies
        // 1000 hours back.
        EXPECT_EQ(fs::last_write_time(path) == date, keepDate);
    }
}

TEST_F(CommentReadAndSave, FailedWriteLeavesTheFileUnchangedAndNothingBesideIt)
{
    const std::string original = Soi + App0 + CommentSegment("hi") + Picture;
    WriteBytes(path, original);
    {
        // The limit has a block of its own, so it is gone again before the file and its folder are
        // examined.
        test::FileSizeLimit limit(8);
        EXPECT_EQ(ErrorMessage([&] { SavePhoto(path, "a longer comment", {}); }), "Stream write error");
    }
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
}

TEST_F(CommentReadAndSave, AReadErrorDuringTheSegmentWalkIsReportedAndLeavesTheFileAsItWas)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    // The comment lies behind a segment longer than the walk's first block,
    // and every read beyond that block fails, as a bad sector would.
    const std::string original = Soi + Segment(0xE1, std::string(10000, 'x')) + CommentSegment("hi") + Picture;
    WriteBytes(path, original);
    // The comment segment starts at offset 10,006, beyond the 4096 bytes that can still be read,
    // so the walk has to meet the failing read before it can reach the comment.
    const test::SystemCallRefusal badSector{SYS_pread64, EIO, 4096};
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"read", [&] { (void)ReadCommentPayload(path); }},
        {"rewrite", [&] { SavePhoto(path, "new", {}); }},
    };
    for (const auto& [what, use] : uses) {
        SCOPED_TRACE(what);
        // RunWithRefusal sits inside ErrorMessage, around the use alone, so the comparison of the
        // file below reads without refusals.
        EXPECT_EQ(ErrorMessage([&] { test::RunWithRefusal(badSector, use); }), "Stream read error");
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
    }
}

// A read that ends before the file's size finds a file that another program
// is changing (an append on its way through FUSE shows in the size first):
// the save says so, and leaves the file as it was.
TEST_F(CommentReadAndSave, ARewriteWhoseReadEndsEarlySaysAnotherProgramChangedTheFile)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const std::string original = Soi + Segment(0xE1, std::string(10000, 'x')) + CommentSegment("hi") + Picture;
    WriteBytes(path, original);
    // With 0 in place of EIO the read reports no error but returns no bytes, as at the end of a
    // file, although the size still promises more.
    const test::SystemCallRefusal endsEarly{SYS_pread64, 0, 4096};
    // Just the end of the message is checked, which leaves the wording ahead of it open.
    EXPECT_THAT(ErrorMessage([&] { test::RunWithRefusal(endsEarly, [&] { SavePhoto(path, "new", {}); }); }),
                ::testing::EndsWith("Another program changed it during the save"));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_THAT(FolderNames(dir.path()), ::testing::ElementsAre("photo.jpg"));
}

}  // namespace
}  // namespace notaline
