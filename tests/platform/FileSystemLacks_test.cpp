// SPDX-License-Identifier: MIT
// A save on file systems that lack steps of the safest save: each one is
// made here by refusing, on the saving thread, the system calls that such a
// file system refuses, with the answer it gives (or taking them and doing
// nothing, as some do). Each case runs on a tmpfs of its own, so that what
// the saves tell once per file system is told for each case.
#include "platform/FileSystemLacks.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "platform/RunProgram.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"
#include "support/MinimalJpeg.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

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
const SystemCallRefusal LinksAnswerIoError{SYS_linkat, EIO, std::nullopt};  // rclone
const SystemCallRefusal ModesIgnored{SYS_fchmod, 0, std::nullopt};
const SystemCallRefusal NoModes{SYS_fchmod, ENOSYS, std::nullopt};
const SystemCallRefusal TimesIgnored{SYS_utimensat, 0, std::nullopt};
const SystemCallRefusal NoAttributes{SYS_fsetxattr, EOPNOTSUPP, std::nullopt};
const SystemCallRefusal AttributesReadOnly{SYS_fsetxattr, EACCES, std::nullopt};  // bindfs --xattr-ro
const SystemCallRefusal NoOwnerChange{SYS_fchown, EPERM, std::nullopt};
const SystemCallRefusal NoOwners{SYS_fchown, ENOSYS, std::nullopt};
const SystemCallRefusal NoGroupFlush{SYS_syncfs, ENOSYS, std::nullopt};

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

// Gives the file at `path` a user attribute and an ACL entry; false where
// its file system holds neither (tmpfs holds user attributes since Linux 6.6).
bool GiveAttributes(const std::string& path)
{
    return ::setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0 && RunProgram({"setfacl", "-m", "u:65534:r", path});
}

bool HasAttributes(const std::string& path)
{
    char value[8] = {};
    return ::getxattr(path.c_str(), "user.note", value, sizeof value) == 4 && std::string(value) == "kept"
           && ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

struct LackingCase {
    const char* fileSystem;
    std::vector<SystemCallRefusal> refusals;
    std::vector<SaveNotice> notices;
};

TEST(FileSystemLacks, EachStepStepsDownToWhatTheFileSystemHasAndTheSaveSaysWhatWasNotKept)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const LackingCase cases[] = {
        {"one that has every step", {}, {}},
        {"ntfs-3g", {NoUnnamedFiles, NoRenameFlags, ModesIgnored}, {SaveNotice::ReadOnlyNotKept}},
        // Without owners every file shows the mount's, the new one too: its
        // refusal of a change of owner is never met.
        {"exfat-fuse",
         {NoUnnamedFiles, NoRenameFlags, NoLinks, ModesIgnored, TimesIgnored, NoAttributes, NoOwnerChange},
         {SaveNotice::DateNotKept, SaveNotice::ReadOnlyNotKept, SaveNotice::AttributesNotKept, SaveNotice::AclNotKept}},
        {"fusefat",
         {NoUnnamedFiles, NoRenameFlags, NoLinks, NoModes, TimesIgnored, NoAttributes, NoOwners},
         {SaveNotice::DateNotKept, SaveNotice::ReadOnlyNotKept, SaveNotice::AttributesNotKept, SaveNotice::AclNotKept}},
        {"bindfs", {NoUnnamedFiles, NoRenameFlags, TimesIgnored}, {SaveNotice::DateNotKept}},
        {"bindfs --xattr-ro",
         {NoUnnamedFiles, NoRenameFlags, TimesIgnored, AttributesReadOnly},
         {SaveNotice::DateNotKept, SaveNotice::AttributesNotKept, SaveNotice::AclNotKept}},
        {"sshfs",
         {NoUnnamedFiles, NoRenameFlags, NoAttributes},
         {SaveNotice::AttributesNotKept, SaveNotice::AclNotKept}},
        {"rclone", {NoUnnamedFiles, NoRenameFlags, LinksAnswerIoError, ModesIgnored}, {SaveNotice::ReadOnlyNotKept}},
    };
    const std::string old = test::MinimalJpeg;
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
        const bool withAttributes = GiveAttributes(photo);
        std::vector<SaveNotice> expected;
        for (const SaveNotice notice : c.notices)
            if (withAttributes || (notice != SaveNotice::AttributesNotKept && notice != SaveNotice::AclNotKept))
                expected.push_back(notice);

        std::vector<SaveNotice> notices;
        (void)ReadCommentPayload(photo);
        test::RunWithRefusals(c.refusals, [&] {
            notices = SavePhoto(photo, "abc", {.Backup = true, .KeepDate = true, .ReadOnly = true}).Notices;
        });

        // The comment is saved, the backup is made, nothing is left beside.
        EXPECT_EQ(ReadBytes(photo), test::Hex("FF D8") + test::CommentSegment("abc") + old.substr(2));
        EXPECT_EQ(ReadBytes(photo + ".bak"), old);
        EXPECT_THAT(FolderNames(disk.Path()), ElementsAre("photo.jpg", "photo.jpg.bak"));
        // What was not kept is said, and only that.
        EXPECT_THAT(notices, ElementsAreArray(expected));
        if (c.notices.empty()) {
            EXPECT_EQ(fs::last_write_time(photo), date);
            EXPECT_EQ(fs::status(photo).permissions() & fs::perms::all, static_cast<fs::perms>(0444));
            EXPECT_EQ(HasAttributes(photo), withAttributes);
        }
    }
}

TEST(FileSystemLacks, AnEmptyBackupIsNoneAndAFullOneIsKeptWhereNamesCannotBeHeldByLinks)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const std::string old = test::MinimalJpeg;
    const std::pair<std::string, std::string> backups[] = {
        {"", old},  // a placeholder that a killed save left: replaced
        {test::JpegWithComment("an older backup"), test::JpegWithComment("an older backup")},
    };
    for (const auto& [before, after] : backups) {
        SCOPED_TRACE(before.empty() ? "empty" : "full");
        test::TempDir dir;
        const std::string photo = dir.file("photo.jpg");
        WriteBytes(photo, old);
        WriteBytes(photo + ".bak", before);
        test::RunWithRefusals(std::vector{NoUnnamedFiles, NoRenameFlags, NoLinks},
                              [&] { SavePhoto(photo, "abc", {.Backup = true, .ReadOnly = std::nullopt}); });
        EXPECT_EQ(ReadBytes(photo + ".bak"), after);
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg", "photo.jpg.bak"));
    }
}

// A file system that refused a step once is not asked again in the run: the
// second round of saves meets a refusal that would fail it (EIO) in place of
// the answer that taught the first round the lack.
TEST(FileSystemLacks, AStepTheFileSystemRefusedIsNotTriedAgainForTheNextFiles)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    struct Case {
        const char* step;
        std::vector<SystemCallRefusal> alsoLacking;  // what a file system that lacks the step lacks with it
        SystemCallRefusal refused;
    };
    const Case cases[] = {
        {"unnamed files", {}, NoUnnamedFiles},
        {"rename flags", {}, NoRenameFlags},
        {"links", {NoUnnamedFiles, NoRenameFlags}, NoLinks},
        {"modes", {}, NoModes},
        {"attributes", {}, NoAttributes},
        {"syncfs", {}, NoGroupFlush},
    };
    const std::string old = test::MinimalJpeg;
    std::vector<std::unique_ptr<OwnFileSystem>> disks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const OwnFileSystem& disk = *disks.emplace_back(std::make_unique<OwnFileSystem>());
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        for (const int answer : {c.refused.error, EIO}) {
            std::vector<SystemCallRefusal> refusals = c.alsoLacking;
            refusals.push_back(c.refused);
            refusals.back().error = answer;
            const std::vector<std::string> photos = {disk.File(answer == EIO ? "b1.jpg" : "a1.jpg"),
                                                     disk.File(answer == EIO ? "b2.jpg" : "a2.jpg")};
            for (const std::string& photo : photos) {
                WriteBytes(photo, old);
                (void)GiveAttributes(photo);  // a file system without them leaves the attribute step untried
            }
            std::vector<std::string> failures;
            test::RunWithRefusals(refusals, [&] {
                SavePhotos(photos, "abc", {.Backup = true, .ReadOnly = true},
                           [&](const std::string& name, std::exception_ptr failure, bool) {
                               if (failure)
                                   failures.push_back(name);
                           });
            });
            EXPECT_THAT(failures, ::testing::IsEmpty()) << "answered " << std::strerror(answer);
            for (const std::string& photo : photos)
                EXPECT_EQ(ReadBytes(photo), test::Hex("FF D8") + test::CommentSegment("abc") + old.substr(2));
        }
    }
}

// An attribute that the file system refuses for another reason than a lack
// (a full disk, a value too big, a failing disk) is not given up on: the save
// fails naming it, and the photo stays as it was.
TEST(FileSystemLacks, AnAttributeRefusedForAnyOtherReasonFailsTheSaveNamingIt)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const OwnFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string photo = disk.File("photo.jpg");
    const std::string old = test::MinimalJpeg;
    WriteBytes(photo, old);
    if (!GiveAttributes(photo))
        GTEST_SKIP() << "this tmpfs holds no user attributes";
    for (const int error : {ENOSPC, E2BIG, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        try {
            test::RunWithRefusal({SYS_fsetxattr, error, std::nullopt},
                                 [&] { SavePhoto(photo, "abc", {.ReadOnly = std::nullopt}); });
            ADD_FAILURE() << "saved";
        } catch (const Error& failure) {
            EXPECT_THAT(failure.what(), ::testing::HasSubstr("Its extended attribute \""));
            EXPECT_THAT(failure.what(), ::testing::HasSubstr(std::strerror(error)));
        }
        EXPECT_EQ(ReadBytes(photo), old);
        EXPECT_TRUE(HasAttributes(photo));
        EXPECT_THAT(FolderNames(disk.Path()), ElementsAre("photo.jpg"));
    }
}

// Where a file system cannot flush itself as a whole, each file is flushed
// alone; where it cannot flush a file either, nothing is replaced by content
// that may not be on disk, and the save says why.
TEST(FileSystemLacks, AGroupFlushRefusedFlushesEachFileAndAFileFlushRefusedFailsTheSave)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    struct Case {
        const char* fileSystem;
        std::vector<SystemCallRefusal> refusals;
        int failure;  // the reason each save fails with, or 0
    };
    const Case cases[] = {
        {"syncfs refused", {NoGroupFlush}, 0},
        {"syncfs and fsync refused", {NoGroupFlush, {SYS_fsync, EINVAL, std::nullopt}}, EINVAL},
        {"syncfs failing", {{SYS_syncfs, EIO, std::nullopt}}, EIO},
    };
    const std::string old = test::MinimalJpeg;
    std::vector<std::unique_ptr<OwnFileSystem>> disks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSystem);
        const OwnFileSystem& disk = *disks.emplace_back(std::make_unique<OwnFileSystem>());
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        const std::vector<std::string> photos = {disk.File("a.jpg"), disk.File("b.jpg")};
        for (const std::string& photo : photos)
            WriteBytes(photo, old);
        std::vector<int> failures;
        test::RunWithRefusals(c.refusals, [&] {
            SavePhotos(photos, "abc", {.ReadOnly = std::nullopt},
                       [&](const std::string&, std::exception_ptr failure, bool) {
                           try {
                               if (failure)
                                   std::rethrow_exception(failure);
                               failures.push_back(0);
                           } catch (const Error& error) {
                               failures.push_back(error.Code());
                           }
                       });
        });
        EXPECT_THAT(failures, ElementsAre(c.failure, c.failure));
        for (const std::string& photo : photos)
            EXPECT_EQ(ReadBytes(photo) == old, c.failure != 0);
    }
}

TEST(FileSystemLacks, OnlyAnswersThatMeanAFeatureIsMissingStepDown)
{
    for (const int error : {EINVAL, EOPNOTSUPP, ENOSYS, EPERM})
        EXPECT_TRUE(NotSupportedHere(error)) << error;
    for (const int error : {ENOSPC, EIO, EACCES, EEXIST, ENOENT, EMFILE})
        EXPECT_FALSE(NotSupportedHere(error)) << error;
}

// A file system mounted in the place of another may get its device number.
// A single save, the window's, asks its file system afresh: the read-only
// state that an earlier run found its file system could not keep is set.
TEST(FileSystemLacks, ASingleSaveAsksAfreshWhatAnEarlierRunLearnt)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const OwnFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string old = test::MinimalJpeg;
    const std::vector<std::string> earlier = {disk.File("earlier.jpg")};
    const std::string photo = disk.File("photo.jpg");
    WriteBytes(earlier.front(), old);
    WriteBytes(photo, old);
    test::RunWithRefusals(std::vector{NoModes}, [&] {
        SavePhotos(earlier, "abc", {.ReadOnly = true}, [](const std::string&, std::exception_ptr, bool) {});
    });

    EXPECT_THAT(SavePhoto(photo, "abc", {.ReadOnly = true}).Notices, ::testing::IsEmpty());
    EXPECT_EQ(fs::status(photo).permissions() & fs::perms::all, static_cast<fs::perms>(0444));
}

}  // namespace
}  // namespace notaline
