// SPDX-License-Identifier: MIT
#include "platform/ReplaceFile.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/GroupFolders.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Checks that a photo is replaced as a whole or not at all, with its mode, owner and any symbolic
// link to it kept and no hidden file left beside it. The parameterised tests go through this
// helper, once for each kind of new file, and it hands the content over in pieces. The
// StagedReplacement tests take the steps one by one: the content is written or copied into the new
// file, and only the commit puts it in the photo's place. A replacement that goes out of scope
// without a commit leaves the photo untouched and removes its own file.
void Replace(const std::string& path, std::string_view content, NewFileKind kind)
{
    // "new content" becomes "new", "" and " content", so the order of the pieces and an empty one
    // are tested each time. Content shorter than 3 characters would make substr() throw.
    const std::string_view pieces[] = {content.substr(0, 3), "", content.substr(3)};
    ReplaceFile(path, pieces, kind);
}

// `path` is only a name here: each test writes the file itself, and the one about a missing file
// relies on its absence.
class ReplaceFileTest : public ::testing::TestWithParam<NewFileKind> {
protected:
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
};

INSTANTIATE_TEST_SUITE_P(NewFile, ReplaceFileTest, ::testing::Values(NewFileKind::Unnamed, NewFileKind::Named),
                         [](const auto& info) { return info.param == NewFileKind::Unnamed ? "Unnamed" : "Named"; });

TEST_P(ReplaceFileTest, WritesThePiecesInOrderAndLeavesNothingBeside)
{
    // The old content is longer, 26 bytes against 11, so a file overwritten in place without being
    // cut would show its old tail.
    WriteBytes(path, "old content that is longer");
    Replace(path, "new content", GetParam());
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST_P(ReplaceFileTest, FollowsASymbolicLinkWhichStaysALink)
{
    // The link and the photo lie in different folders, so the two listings at the end show that
    // nothing is left in either.
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/photo.jpg");
    const std::string link = dir.file("link.jpg");
    WriteBytes(real, "old");
    // The link's target is relative, so it must be resolved from the link's folder and not from
    // the working directory.
    fs::create_symlink("real/photo.jpg", link);

    Replace(link, "new content", GetParam());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/photo.jpg");
    EXPECT_EQ(ReadBytes(real), "new content");
    EXPECT_THAT(FolderNames(dir.file("real")), ElementsAre("photo.jpg"));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("link.jpg", "real"));
}

TEST_P(ReplaceFileTest, KeepsModeAndOwner)
{
    WriteBytes(path, "old");
    // A mode that a new file would not get under the usual umasks, so it can only come from the
    // old file.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    // Only root can hand a file to another owner, and so test that it is kept.
    const bool asRoot = geteuid() == 0;
    // Without root the file is given to the user and group it is made by, which the system allows,
    // so the same chown() and checks serve both cases.
    const uid_t owner = asRoot ? 65534 : geteuid();
    const gid_t group = asRoot ? 65534 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);

    Replace(path, "new content", GetParam());
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, which must not appear
    // either.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
}

TEST_P(ReplaceFileTest, FailedWriteLeavesTheFileAsItWasAndNothingBeside)
{
    WriteBytes(path, "old");
    {
        // The first piece, 3 bytes, fits under the limit of 4 and the whole content does not, so
        // the write can fail with part of it already out. The block lifts the limit before the
        // checks.
        test::FileSizeLimit limit(4);
        EXPECT_EQ(test::ErrorMessage([&] { Replace(path, "new content beyond the limit", GetParam()); }),
                  "Stream write error");
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST_P(ReplaceFileTest, MissingFileIsNotCreated)
{
    EXPECT_EQ(test::ErrorMessage([&] { Replace(path, "new content", GetParam()); }),
              "Cannot create file \"" + path + "\". No such file or directory");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre());
}

TEST_P(ReplaceFileTest, RemovesOnlyThisFilesHiddenFilesThatNoSaverHolds)
{
    WriteBytes(path, "old");
    // This folder and the link below have names of the right form, with six letters or digits at
    // the end, but are no regular files, so they must stay.
    fs::create_directory(dir.file(".photo.jpg.notaline.Dir123"));
    fs::create_symlink("photo.jpg", dir.file(".photo.jpg.notaline.Lnk123"));
    const char* const kept[] = {
        ".other.jpg.notaline.Ab12cd",  // another photo's
        ".photo.jpg.notaline.Ab12c",   // too short an ending
        ".photo.jpg.notaline.Ab-2cd",  // a letter the names never have
        "photo.jpg.notaline.Ab12cd",   // not hidden
        ".photo.jpg.Ab12cd",           // another program's temporary file
        ".photo.jpg.notaline.Live99",  // its saver lives: see the lock below
    };
    for (const char* name : kept)
        WriteBytes(dir.file(name), "whole new content");
    // The one entry that must go: a regular file with this photo's name and a full ending, locked
    // by nobody.
    WriteBytes(dir.file(".photo.jpg.notaline.Ab12cd"), "whole new content of a killed save");
    // A flock() belongs to the open file, not to the process, so this lock stands against the
    // saver even within one process. The descriptor has to stay open until the replacement is
    // done.
    const FileDescriptor liveSaver(open(dir.file(".photo.jpg.notaline.Live99").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(flock(liveSaver.get(), LOCK_EX), 0);

    Replace(path, "new content", GetParam());
    EXPECT_EQ(ReadBytes(path), "new content");
    // The names are expected in byte order: "A" comes before "n", and "-" before "1".
    EXPECT_THAT(FolderNames(dir.path()),
                ElementsAre(".other.jpg.notaline.Ab12cd", ".photo.jpg.Ab12cd", ".photo.jpg.notaline.Ab-2cd",
                            ".photo.jpg.notaline.Ab12c", ".photo.jpg.notaline.Dir123", ".photo.jpg.notaline.Live99",
                            ".photo.jpg.notaline.Lnk123", "photo.jpg", "photo.jpg.notaline.Ab12cd"));
}

TEST(StagedReplacement, KeepsTheHiddenFileOfASaveStillUnderWay)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, "old");
    GroupFolders folders;
    {
        // A named new file shows in the folder while it is being written, which the listing below
        // needs: it holds the photo and the hidden file.
        StagedReplacement underWay(path, StatusOf(path), folders, NewFileKind::Named);
        underWay.Write("first");
        const std::vector<std::string> named = FolderNames(dir.path());
        ASSERT_EQ(named.size(), 2u);

        Replace(path, "second", NewFileKind::Unnamed);
        EXPECT_EQ(ReadBytes(path), "second");
        EXPECT_EQ(FolderNames(dir.path()), named);
        // Its saver still holds it.
        const FileDescriptor hidden(open(dir.file(named[0]).c_str(), O_RDONLY | O_CLOEXEC));
        // LOCK_NB makes the call fail at once where it would otherwise wait for a lock that this
        // same thread holds.
        EXPECT_NE(flock(hidden.get(), LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST(StagedReplacement, CopiesRangesOfAnOpenFileAndRefusesASourceThatEndsEarly)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, "old");
    // In the same folder the kernel copies by itself; from another file
    // system the bytes go through a buffer.
    const std::pair<const char*, fs::path> sources[] = {
        {"same folder", dir.path()},
        {"another file system", "/dev/shm"},
    };
    for (const auto& [where, folder] : sources) {
        SCOPED_TRACE(where);
        if (!fs::is_directory(folder))
            continue;
        const fs::path source = folder / ("notaline-source-" + std::to_string(getpid()));
        WriteBytes(source, "0123456789");
        const FileDescriptor fd(open(source.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.valid());
        // Declared ahead of the replacements that are given it, so it is destroyed after them.
        GroupFolders folders;
        {
            StagedReplacement staged(path, StatusOf(path), folders);
            staged.Write("<");
            // Bytes 2 to 6 give "23456" and byte 9 gives "9", both set between the written
            // brackets.
            staged.CopyFrom(fd, 2, 5);
            staged.CopyFrom(fd, 9, 1);
            staged.Write(">");
            CommitAlone(staged);
        }
        EXPECT_EQ(ReadBytes(path), "<234569>");
        {
            // The source holds 10 bytes, fewer than the size it was taken for.
            StagedReplacement staged(path, StatusOf(path), folders);
            // The failed copy is never committed, so the content of the block before must still be
            // there afterwards.
            EXPECT_EQ(test::ErrorMessage([&] { staged.CopyFrom(fd, 8, 3); }), "Stream read error");
        }
        // Removed before the folder is listed, because in the first round the source lies beside
        // the photo.
        fs::remove(source);
        EXPECT_EQ(ReadBytes(path), "<234569>");
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
    }
}

TEST(StagedReplacement, CopiesThroughABufferWhereTheKernelRefusesToCopy)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, "old");
    const std::string source = dir.file("source");
    std::string content(300000, '\0');  // several blocks of the buffered copy
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    WriteBytes(source, content);
    const FileDescriptor fd(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());

    for (const int refusal : {EXDEV, EINVAL, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(refusal);
        test::RunWithRefusal({SYS_copy_file_range, refusal, std::nullopt}, [&] {
            GroupFolders folders;
            StagedReplacement staged(path, StatusOf(path), folders);
            staged.CopyFrom(fd, 1, content.size() - 1);
            // Committed while the refusal still holds, so the whole save has to get by without the
            // kernel's copy.
            CommitAlone(staged);
        });
        EXPECT_TRUE(ReadBytes(path) == content.substr(1));
    }
    // Any other refusal is the target's failure to take the bytes.
    EXPECT_EQ(test::ErrorMessage([&] {
                  test::RunWithRefusal({SYS_copy_file_range, ENOSPC, std::nullopt}, [&] {
                      GroupFolders folders;
                      StagedReplacement staged(path, StatusOf(path), folders);
                      // The copy throws, so no commit follows, and leaving the scope on the way
                      // out removes the new file.
                      staged.CopyFrom(fd, 0, content.size());
                  });
              }),
              "Stream write error");
    // The source stays in this folder till the end of the test, so it is listed beside the photo.
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg", "source"));
}

}  // namespace
}  // namespace notaline
