// SPDX-License-Identifier: MIT
// How a save puts its new file in the old one's place, on file systems with
// unnamed files and, through a refusal of O_TMPFILE as vfat and FUSE give
// it, on those without: each case runs both ways.
#include "save/StagedReplacement.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/FlushStandIn.h"
#include "support/MinimalJpeg.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace notaline {
namespace {

using test::FolderNames;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

// Where the new file starts: unnamed, or, where the file system refuses
// unnamed files, under a hidden name.
enum class NewFileStart { Unnamed, Named };

// Runs `work` as a save on a file system that has unnamed files, or on one
// that answers O_TMPFILE with EOPNOTSUPP.
void RunOn(NewFileStart start, const std::function<void()>& work)
{
    if (start == NewFileStart::Unnamed)
        return work();
    test::RunWithRefusal({SYS_openat, EOPNOTSUPP, std::nullopt, test::ArgumentBits{2, O_TMPFILE}}, work);
}

class StagedReplacementTest : public ::testing::TestWithParam<NewFileStart> {
protected:
    void SetUp() override
    {
        if (const char* reason = test::WhyCallsCannotBeRefused(); reason && GetParam() == NewFileStart::Named)
            GTEST_SKIP() << reason;
    }

    void Save(const std::string& file, std::string_view content)
    {
        RunOn(GetParam(), [&] { SaveOwnFile(file, content, 0666); });
    }

    TempDir dir;
    const std::string path = dir.file("photo.jpg");
};

INSTANTIATE_TEST_SUITE_P(NewFile, StagedReplacementTest, ::testing::Values(NewFileStart::Unnamed, NewFileStart::Named),
                         [](const auto& info) { return info.param == NewFileStart::Unnamed ? "Unnamed" : "Named"; });

TEST_P(StagedReplacementTest, WritesTheContentAndLeavesNothingBeside)
{
    WriteBytes(path, "old content that is longer");
    Save(path, "new content");
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST_P(StagedReplacementTest, FollowsASymbolicLinkWhichStaysALink)
{
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/photo.jpg");
    const std::string link = dir.file("link.jpg");
    WriteBytes(real, "old");
    fs::create_symlink("real/photo.jpg", link);

    Save(link, "new content");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/photo.jpg");
    EXPECT_EQ(ReadBytes(real), "new content");
    EXPECT_THAT(FolderNames(dir.file("real")), ElementsAre("photo.jpg"));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("link.jpg", "real"));
}

TEST_P(StagedReplacementTest, KeepsModeAndOwner)
{
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    // Only root can hand a file to another owner, and so test that it is kept.
    const bool asRoot = geteuid() == 0;
    const uid_t owner = asRoot ? 65534 : geteuid();
    const gid_t group = asRoot ? 65534 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);

    Save(path, "new content");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
}

TEST_P(StagedReplacementTest, FailedWriteLeavesTheFileAsItWasAndNothingBeside)
{
    const std::string photo = test::MinimalJpeg;
    WriteBytes(path, photo);
    {
        test::FileSizeLimit limit(4);
        EXPECT_EQ(test::ErrorMessage([&] { RunOn(GetParam(), [&] { SavePhoto(path, "new comment", {}); }); }),
                  "Stream write error");
    }
    EXPECT_EQ(ReadBytes(path), photo);
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST_P(StagedReplacementTest, AMissingFileIsCreatedWithTheModeAskedForLessTheUmask)
{
    const mode_t umask = ::umask(022);
    Save(path, "new content");
    ::umask(umask);
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0644));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST_P(StagedReplacementTest, RemovesAbandonedHiddenFilesOfAnyPhotoButNoOtherFiles)
{
    WriteBytes(path, "old");
    fs::create_directory(dir.file(".photo.jpg.notaline.Dir123"));
    fs::create_symlink("photo.jpg", dir.file(".photo.jpg.notaline.Lnk123"));
    const char* const kept[] = {
        ".photo.jpg.notaline.Ab12c",   // too short an ending
        ".photo.jpg.notaline.Ab-2cd",  // a letter the names never have
        "photo.jpg.notaline.Ab12cd",   // not hidden
        ".photo.jpg.Ab12cd",           // another program's temporary file
        ".photo.jpg.notaline.Live99",  // its saver lives: see the lock below
    };
    for (const char* name : kept)
        WriteBytes(dir.file(name), "whole new content");
    // Unmarked, a killed save's copy shows by its content: a photo's.
    WriteBytes(dir.file(".photo.jpg.notaline.Ab12cd"), test::MinimalJpeg);
    WriteBytes(dir.file(".other.jpg.notaline.Ab12cd"), test::JpegWithComment("another photo's"));
    const FileDescriptor liveSaver(open(dir.file(".photo.jpg.notaline.Live99").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(flock(liveSaver.get(), LOCK_EX), 0);

    Save(path, "new content");
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_THAT(FolderNames(dir.path()),
                ElementsAre(".photo.jpg.Ab12cd", ".photo.jpg.notaline.Ab-2cd", ".photo.jpg.notaline.Ab12c",
                            ".photo.jpg.notaline.Dir123", ".photo.jpg.notaline.Live99", ".photo.jpg.notaline.Lnk123",
                            "photo.jpg", "photo.jpg.notaline.Ab12cd"));
}

TEST(StagedReplacement, KeepsTheHiddenFileOfASaveStillUnderWay)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, "old");
    // The first save, without unnamed files, holds its hidden file while
    // the second one runs at its flush; the second finds it live.
    std::vector<std::string> named;
    bool hiddenFileLocked = false;
    bool secondSaveRan = false;
    const test::FlushStandIn atTheFirstFlush(test::Flush::File, [&](int fd) {
        if (!std::exchange(secondSaveRan, true)) {
            named = FolderNames(dir.path());
            SaveOwnFile(path, "second", 0666);
            const FileDescriptor hidden(open(dir.file(named[0]).c_str(), O_RDONLY | O_CLOEXEC));
            hiddenFileLocked = flock(hidden.get(), LOCK_EX | LOCK_NB) != 0;
        }
        return test::SystemFlush(test::Flush::File, fd);
    });
    const std::string message =
        test::ErrorMessage([&] { RunOn(NewFileStart::Named, [&] { SaveOwnFile(path, "first", 0666); }); });

    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(named[0].starts_with(".photo.jpg.notaline."));
    EXPECT_TRUE(hiddenFileLocked) << "its saver no longer held it";
    // The first save then finds the file changed by the second and gives up.
    EXPECT_EQ(message, "Cannot create file \"" + path + "\". " + ChangedDuringSave);
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

}  // namespace
}  // namespace notaline
