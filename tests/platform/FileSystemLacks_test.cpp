// SPDX-License-Identifier: MIT
// A save on file systems that lack steps of the safest save: each one is
// made here by refusing, on the saving thread, the system calls that such a
// file system refuses, with the answer it gives (or taking them and doing
// nothing, as some do). Each case runs on a tmpfs of its own, so that what
// the saves tell once per file system is told for each case.
#include "platform/FileSystemLacks.h"

#include "comment/CommentStore.h"
#include "core/SaveComment.h"
#include "support/CommentSegment.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::ArgumentBits;
using test::FolderNames;
using test::ReadBytes;
using test::SystemCallRefusal;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The answers of file systems that FUSE serves, as they give them.
const SystemCallRefusal NoUnnamedFiles{SYS_openat, EOPNOTSUPP, std::nullopt, ArgumentBits{2, O_TMPFILE}};
const SystemCallRefusal NoRenameFlags{SYS_renameat2, EINVAL, std::nullopt};
const SystemCallRefusal NoLinks{SYS_linkat, EPERM, std::nullopt};
const SystemCallRefusal ModesIgnored{SYS_fchmod, 0, std::nullopt};
const SystemCallRefusal NoModes{SYS_fchmod, ENOSYS, std::nullopt};
const SystemCallRefusal TimesIgnored{SYS_utimensat, 0, std::nullopt};

// A tmpfs of its own, where the machine lets the test mount one.
class OwnFileSystem {
public:
    OwnFileSystem()
        : mounted_(::mount("notaline-test", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0)
    {
    }
    ~OwnFileSystem()
    {
        if (mounted_)
            (void)::umount(dir_.path().c_str());  // the folder goes with the test all the same
    }
    bool Mounted() const { return mounted_; }
    std::string File(const char* name) const { return dir_.file(name); }
    const fs::path& Path() const { return dir_.path(); }

private:
    test::TempDir dir_;
    bool mounted_;
};

struct LackingCase {
    const char* fileSystem;
    std::vector<SystemCallRefusal> refusals;
    std::vector<std::string> notices;
};

TEST(FileSystemLacks, EachStepStepsDownToWhatTheFileSystemHasAndTheSaveSaysWhatWasNotKept)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const LackingCase cases[] = {
        {"one that has every step", {}, {}},
        {"ntfs-3g", {NoUnnamedFiles, NoRenameFlags, ModesIgnored}, {ReadOnlyNotKept}},
        {"exfat-fuse",
         {NoUnnamedFiles, NoRenameFlags, NoLinks, ModesIgnored, TimesIgnored},
         {DateNotKept, ReadOnlyNotKept}},
        {"fusefat", {NoUnnamedFiles, NoRenameFlags, NoLinks, NoModes, TimesIgnored}, {DateNotKept, ReadOnlyNotKept}},
        {"bindfs", {NoUnnamedFiles, NoRenameFlags, TimesIgnored}, {DateNotKept}},
    };
    const std::string old = test::Hex("FF D8 FF DB 00 04 01 02 FF D9");
    // All mounted till the end: a file system mounted after another one is
    // gone may get its device number.
    std::vector<std::unique_ptr<OwnFileSystem>> disks;
    for (const LackingCase& c : cases) {
        SCOPED_TRACE(c.fileSystem);
        const OwnFileSystem& disk = *disks.emplace_back(std::make_unique<OwnFileSystem>());
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        const std::string photo = disk.File("photo.jpg");
        WriteBytes(photo, old);
        const auto date = fs::last_write_time(photo) - std::chrono::hours(1000);
        fs::last_write_time(photo, date);

        CommentStore store;
        std::vector<std::string> notices;
        (void)store.ReadCommentPayload(photo);
        test::RunWithRefusals(c.refusals, [&] {
            notices = SaveComment(store, photo, "abc", {.Backup = true, .KeepDate = true, .ReadOnly = true});
        });

        // The comment is saved, the backup is made, nothing is left beside.
        EXPECT_EQ(ReadBytes(photo), test::Hex("FF D8") + test::CommentSegment("abc") + old.substr(2));
        EXPECT_EQ(ReadBytes(photo + ".bak"), old);
        EXPECT_THAT(FolderNames(disk.Path()), ElementsAre("photo.jpg", "photo.jpg.bak"));
        // What was not kept is said, and only that.
        EXPECT_THAT(notices, ElementsAreArray(c.notices));
        if (c.notices.empty()) {
            EXPECT_EQ(fs::last_write_time(photo), date);
            EXPECT_EQ(fs::status(photo).permissions() & fs::perms::all, static_cast<fs::perms>(0444));
        }
    }
}

TEST(FileSystemLacks, AnEmptyBackupIsNoneAndAFullOneIsKeptWhereNamesCannotBeHeldByLinks)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const std::string old = test::Hex("FF D8 FF DB 00 04 01 02 FF D9");
    const std::pair<std::string, std::string> backups[] = {
        {"", old},  // a placeholder that a killed save left: replaced
        {"an older backup", "an older backup"},
    };
    for (const auto& [before, after] : backups) {
        SCOPED_TRACE(before.empty() ? "empty" : "full");
        test::TempDir dir;
        const std::string photo = dir.file("photo.jpg");
        WriteBytes(photo, old);
        WriteBytes(photo + ".bak", before);
        CommentStore store;
        test::RunWithRefusals(std::vector{NoUnnamedFiles, NoRenameFlags, NoLinks},
                              [&] { SaveComment(store, photo, "abc", {.Backup = true, .ReadOnly = std::nullopt}); });
        EXPECT_EQ(ReadBytes(photo + ".bak"), after);
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg", "photo.jpg.bak"));
    }
}

TEST(FileSystemLacks, OnlyAnswersThatMeanAFeatureIsMissingStepDown)
{
    for (const int error : {EINVAL, EOPNOTSUPP, ENOSYS, EPERM})
        EXPECT_TRUE(NotSupportedHere(error)) << error;
    for (const int error : {ENOSPC, EIO, EACCES, EEXIST, ENOENT, EMFILE})
        EXPECT_FALSE(NotSupportedHere(error)) << error;
}

}  // namespace
}  // namespace notaline
