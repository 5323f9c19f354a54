#include "core/SaveComment.h"

#include "complib/JPEG_Utils.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "support/ErrorMessage.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// While set, stands in for the flush of a whole file system.
std::function<int(int fd)> fileSystemFlush;

}  // namespace

// Takes the place of the C library's syncfs for the whole test program.
extern "C" int syncfs(int fd) noexcept
{
    if (fileSystemFlush)
        return fileSystemFlush(fd);
    return static_cast<int>(::syscall(SYS_syncfs, fd));
}

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::FolderNames;
using test::Hex;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// The real attributes, with every write recorded and the read made to fail
// on demand.
class RecordingAttributes final : public FileAttributes {
public:
    // Makes FileGetAttr answer as if the attributes could not be read, without touching the file
    // itself.
    bool FailGet = false;
    std::vector<FileAttr> Written;

    std::optional<FileAttr> FileGetAttr(const std::string& path) override
    {
        if (FailGet)
            return std::nullopt;
        return SystemFileAttributes().FileGetAttr(path);
    }
    int FileSetAttr(const std::string& path, FileAttr attributes) override
    {
        // Recorded before the real call, so an attempt that fails is counted too; an empty list
        // proves that no write was tried.
        Written.push_back(attributes);
        return SystemFileAttributes().FileSetAttr(path, attributes);
    }
};

constexpr fs::perms Mode(unsigned bits)
{
    return static_cast<fs::perms>(bits);
}

fs::perms ModeOf(const std::string& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

const std::string Picture = Hex("FF D8 FF DB 00 04 01 02 FF D9");
// Picture with seven bytes put in after its first two: FF FE, the length 00 05, which counts its
// own two bytes and the three of the text, and 61 62 63 for "abc".
const std::string PictureWithAbc = Hex("FF D8 FF FE 00 05 61 62 63 FF DB 00 04 01 02 FF D9");

// An empty readOnly asks for no change. Setting it takes the write bit away, 0751 to 0551;
// clearing it gives write back to the owner alone, 0551 to 0751, not to group or others.
struct AttributeCase {
    unsigned before;
    std::optional<bool> readOnly;
    unsigned after;
};

// rwxr-x--x and the same without write bits: the execute bits show that the
// rest of the mode travels through the save unchanged.
const AttributeCase AttributeCases[] = {
    {0751, true, 0551}, {0751, false, 0751}, {0751, std::nullopt, 0751},
    {0551, true, 0551}, {0551, false, 0751}, {0551, std::nullopt, 0551},
};

TEST(SaveComment, EndsWithTheAttributesReadBeforeAndReadOnlyAsAskedWhetherTheRewriteWorksOrNot)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    for (const AttributeCase& c : AttributeCases) {
        // A one-byte file cannot be rewritten: the store raises and the
        // attributes must come back all the same.
        for (const bool rewriteFails : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::oct << "mode " << c.before << ", read-only "
                                            << (c.readOnly ? (*c.readOnly ? "set" : "cleared") : "kept")
                                            << (rewriteFails ? ", failing rewrite" : ""));
            // The round before may have left the file read-only, which would keep an ordinary user
            // from writing it again; removing it needs only a writable folder.
            fs::remove(file);
            WriteBytes(file, rewriteFails ? Hex("FF") : Picture);
            fs::permissions(file, Mode(c.before));
            JPEG_Utils store;

            if (rewriteFails)
                EXPECT_THROW(SaveComment(store, file, "abc", {.ReadOnly = c.readOnly}), Error);
            else
                SaveComment(store, file, "abc", {.ReadOnly = c.readOnly});

            // The expected mode does not depend on rewriteFails: a failed save still applies the
            // read-only state asked for.
            EXPECT_EQ(ModeOf(file), Mode(c.after));
            EXPECT_EQ(ReadBytes(file), rewriteFails ? Hex("FF") : PictureWithAbc);
        }
    }
}

TEST(SaveComment, BackupHoldsTheFileFromBeforeTheFirstSaveAndIsNeverOverwritten)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    const std::string backup = file + ".bak";
    WriteBytes(file, Picture);
    // Far enough back that a backup stamped with the time of copying could not pass for one that
    // kept the file's date.
    const auto lastChange = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, lastChange);
    fs::permissions(file, Mode(0444));
    JPEG_Utils store;

    SaveComment(store, file, "abc", {.Backup = true, .ReadOnly = true});
    // By now the file holds "abc", so a backup made anew here would no longer equal Picture.
    SaveComment(store, file, "second", {.Backup = true, .ReadOnly = true});

    EXPECT_EQ(ReadBytes(backup), Picture);
    EXPECT_EQ(fs::last_write_time(backup), lastChange);
    // The file was 0444 before the first save, yet its backup must be writable: the read-only
    // state is not carried over.
    EXPECT_FALSE(IsReadOnly(ModeOf(backup)));
    EXPECT_TRUE(IsReadOnly(ModeOf(file)));
    EXPECT_EQ(store.ReadCommentPayload(file), "second");
}

TEST(SaveComment, NoBackupUnlessAsked)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    JPEG_Utils store;

    SaveComment(store, file, "abc", {});

    EXPECT_FALSE(fs::exists(file + ".bak"));
}

TEST(SaveComment, KeepDatePutsBackTheTimeOfTheLastRead)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    const auto opened = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, opened);
    JPEG_Utils store;
    // Read through the same store that saves, and before the save: the date put back is the one
    // the file had at this read.
    store.ReadCommentPayload(file);

    SaveComment(store, file, "abc", {.KeepDate = true, .ReadOnly = std::nullopt});

    EXPECT_EQ(fs::last_write_time(file), opened);
    EXPECT_EQ(ReadBytes(file), PictureWithAbc);
}

// Both a backup and read-only are asked for, so an attribute write or a stray .bak would show that
// work began before the file was found to be missing.
TEST(SaveComment, MissingFileFailsWithTheOpenMessageAndWritesNoAttributes)
{
    TempDir dir;
    const std::string file = dir.file("gone.jpg");
    RecordingAttributes attributes;
    JPEG_Utils store;

    EXPECT_THAT(
        test::ErrorMessage([&] { SaveComment(store, file, "abc", {.Backup = true, .ReadOnly = true}, attributes); }),
        HasSubstr("Cannot open file \"" + file + "\"."));
    EXPECT_TRUE(attributes.Written.empty());
    EXPECT_FALSE(fs::exists(file + ".bak"));
}

// With no known mode to start from, the request for read-only is dropped rather than built on a
// guess, and it does not stop the save.
TEST(SaveComment, AttributesThatCannotBeReadAreNotWrittenButTheFileIsSaved)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    RecordingAttributes attributes;
    attributes.FailGet = true;
    JPEG_Utils store;

    SaveComment(store, file, "abc", {.ReadOnly = true}, attributes);

    EXPECT_TRUE(attributes.Written.empty());
    EXPECT_EQ(ReadBytes(file), PictureWithAbc);
}

TEST(SaveComment, EmptyNameDoesNothing)
{
    RecordingAttributes attributes;
    JPEG_Utils store;

    SaveComment(store, "", "abc", {.Backup = true, .ReadOnly = true}, attributes);

    EXPECT_TRUE(attributes.Written.empty());
    // The backup name is the file name plus ".bak", so an empty name would leave a file called
    // just that in the working directory.
    EXPECT_FALSE(fs::exists(".bak"));
}

// The flush stand-in for one test.
class FileSystemFlush {
public:
    explicit FileSystemFlush(std::function<int(int fd)> flush) { fileSystemFlush = std::move(flush); }
    ~FileSystemFlush() { fileSystemFlush = nullptr; }
    FileSystemFlush(const FileSystemFlush&) = delete;
    FileSystemFlush& operator=(const FileSystemFlush&) = delete;
};

// Each file's report of a many-file save of "abc": the message of its
// failure, or "" when it was saved.
std::vector<std::pair<std::string, std::string>> SaveAll(const std::vector<std::string>& files,
                                                         const SaveOptions& options)
{
    std::vector<std::pair<std::string, std::string>> reports;
    // A null failure means the file was saved. Otherwise the exception is thrown again inside
    // ErrorMessage, which catches it for its text. Reports stay in the order of the calls.
    SaveComments(files, "abc", options, [&](const std::string& file, std::exception_ptr failure) {
        reports.emplace_back(file, failure ? test::ErrorMessage([&] { std::rethrow_exception(failure); }) : "");
    });
    return reports;
}

TEST(SaveComments, AFailingFileStopsNoOtherAndEveryFileGetsItsAttributesBack)
{
    TempDir dir;
    const std::string first = dir.file("a.jpg");
    const std::string broken = dir.file("b.jpg");
    const std::string last = dir.file("c.jpg");
    WriteBytes(first, Picture);
    WriteBytes(broken, Hex("FF"));
    WriteBytes(last, Picture);
    for (const std::string& file : {first, broken, last})
        fs::permissions(file, Mode(0551));

    // The first file named once more: its second save follows the first.
    const auto reports = SaveAll({first, broken, last, first}, {.ReadOnly = false});

    EXPECT_THAT(reports,
                ElementsAre(Pair(first, ""), Pair(broken, "Stream read error"), Pair(last, ""), Pair(first, "")));
    // Saved twice, the file still holds a single "abc" segment: the second save replaces the
    // comment instead of adding one.
    EXPECT_EQ(ReadBytes(first), PictureWithAbc);
    EXPECT_EQ(ReadBytes(broken), Hex("FF"));
    EXPECT_EQ(ReadBytes(last), PictureWithAbc);
    for (const std::string& file : {first, broken, last})
        EXPECT_EQ(ModeOf(file), Mode(0751)) << file;
    // The exact list of names also shows that no temporary file stays behind, not even for the
    // broken one.
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "b.jpg", "c.jpg"));
}

TEST(SaveComments, AFailedFlushLeavesEveryFileAsItWasWithNothingBeside)
{
    TempDir dir;
    const std::vector<std::string> files{dir.file("a.jpg"), dir.file("b.jpg"), dir.file("c.jpg")};
    for (const std::string& file : files) {
        WriteBytes(file, Picture);
        fs::permissions(file, Mode(0444));
    }
    // Fails the way the real call does, with -1 and the reason in errno. One failed flush must be
    // reported for each of the three files, since none of them is known to be on disk.
    const FileSystemFlush failing([](int) {
        errno = EIO;
        return -1;
    });

    const auto reports = SaveAll(files, {});

    EXPECT_THAT(reports, Each(Pair(::testing::_, "Stream write error")));
    for (const std::string& file : files) {
        EXPECT_EQ(ReadBytes(file), Picture) << file;
        EXPECT_EQ(ModeOf(file), Mode(0444)) << file;
    }
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "b.jpg", "c.jpg"));
}

// While in scope, this process may hold at most `count` open descriptors.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t count)
    {
        if (getrlimit(RLIMIT_NOFILE, &old_) != 0)
            throw std::runtime_error("cannot read the open file limit");
        // Only the soft limit changes. Keeping the old hard limit lets the destructor raise the
        // soft one again without privileges.
        const rlimit limit{count, old_.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            throw std::runtime_error("cannot set the open file limit");
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &old_); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

private:
    rlimit old_{};
};

// Half of 400 descriptors is 200, enough for 100 files at two each, so 250 files make groups of
// 100, 100 and 50. The three flushes must then find 0, 100 and 200 files replaced; a higher count
// would mean that a file took its place before its group was flushed.
TEST(SaveComments, EachGroupOfFilesIsOnDiskBeforeAnyOfItTakesItsFilesPlace)
{
    TempDir dir;
    // Groups of 100 files, two descriptors each, within half of the limit.
    const OpenFileLimit limit(400);
    std::vector<std::string> files;
    for (int i = 0; i < 250; ++i) {
        files.push_back(dir.file(std::to_string(i) + ".jpg"));
        WriteBytes(files.back(), Picture);
    }
    std::vector<long> savedAtEachFlush;
    // What is on disk does not matter here, only what has been replaced.
    const FileSystemFlush counting([&](int) {
        // Counts by content, over all the files and not just the current group, so a replacement
        // made too early anywhere shows up.
        savedAtEachFlush.push_back(std::count_if(
            files.begin(), files.end(), [](const std::string& file) { return ReadBytes(file) == PictureWithAbc; }));
        return 0;
    });

    const auto reports = SaveAll(files, {});

    EXPECT_THAT(reports, Each(Pair(::testing::_, "")));
    EXPECT_EQ(reports.size(), files.size());
    for (const std::string& file : files)
        EXPECT_EQ(ReadBytes(file), PictureWithAbc) << file;
    // One flush for each group, and no file of a group replaced before it.
    EXPECT_THAT(savedAtEachFlush, ElementsAre(0, 100, 200));
}

}  // namespace
}  // namespace notaline
