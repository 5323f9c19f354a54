// SPDX-License-Identifier: MIT
// A save with a backup asked for, or of a photo the saver may not write:
// whatever stops it, the photo is left as it was and no partial backup
// stands in for the old file.
#include "PhotoPair.h"

#include "support/CliProcess.h"
#include "support/KilledAtRandom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace notaline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The start- and end-of-image markers and then bytes that hold no segment:
// a photo of any size, at once.
std::string LargePhoto(std::size_t size)
{
    // The seed is fixed, so equal sizes give equal bytes on every run. The result has exactly
    // `size` bytes, but never fewer than the four of the two markers.
    std::mt19937 random(7);
    std::string bytes = "\xFF\xD8\xFF\xD9";
    while (bytes.size() < size)
        bytes += static_cast<char>(random() % 0xFF);  // never FF
    return bytes;
}

TEST(SaveLosesNothing, ABackupThatCannotBeMadeStopsTheSave)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string name;
        std::optional<rlim_t> fileSizeLimit;
        std::string reason;
    };
    // The first name has 254 characters, which fits the usual limit of 255, while the added ".bak"
    // makes 258. In the second case the copy of 400000 bytes meets the limit after 200000.
    const Case cases[] = {
        {"a name too long for a backup beside it", std::string(250, 'n') + ".jpg", std::nullopt, "File name too long"},
        {"a file-size limit half way through the copy", "photo.jpg", 200000, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name);
        const std::string photo = LargePhoto(400000);
        WriteBytes(path, photo);

        CliProcess save({"set", "--backup", "--text", "new", path}, "", c.fileSizeLimit);
        const CliRun run = save.Wait();
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Err, HasSubstr("Cannot create file \"" + path + ".bak\". " + c.reason));
        EXPECT_TRUE(ReadBytes(path) == photo) << "the photo changed";
        // The list must match exactly, so neither a cut-short .bak nor a hidden working file may
        // remain.
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre(c.name));
        std::filesystem::remove(path);
    }
}

TEST(SaveLosesNothing, ABackupOntoAFullFileSystemStopsTheSaveAndLeavesNoPartOfIt)
{
    TempDir dir;
    const std::filesystem::path small = dir.path() / "small";
    std::filesystem::create_directory(small);
    // The 6 MiB are 6291456 bytes: the photo's 4500000 fit and leave under 1.8 million, too little
    // for a second copy, so the backup runs out of room part of the way.
    if (::mount("notaline-test", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=6m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const std::string path = (small / "photo.jpg").string();
    const std::string photo = LargePhoto(4500000);
    WriteBytes(path, photo);

    const CliRun run = RunCli({"set", "--backup", "--text", "new", path});
    // The checks from here on are EXPECTs, which let the test go on to the unmount; a failed
    // ASSERT would return before it.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Err, HasSubstr("Cannot create file \"" + path + ".bak\". No space left on device"));
    EXPECT_TRUE(ReadBytes(path) == photo) << "the photo changed";
    EXPECT_THAT(FolderNames(small), ElementsAre("photo.jpg"));
    ::umount2(small.c_str(), MNT_DETACH);
}

TEST(SaveLosesNothing, ASaveWithBackupKilledAtAnyMomentLeavesNoPartialBackup)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    const PhotoPair photo = MakePhotoPair(path, 3000, 2000);
    const auto start = std::chrono::steady_clock::now();
    {
        const CliRun save = RunCli({"set", "--backup", "--text", photo.Text[0], path});
        ASSERT_EQ(save.ExitCode, 0) << save.Err;
    }
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    KillDelays delays(saveTime);
    // `state` is the index of the content the photo held before the kill. It starts at 0, since
    // MakePhotoPair leaves the first comment in place and the timed save asks for that same one.
    int state = 0;
    for (int kill = 0; kill < 60; ++kill) {
        // An existing backup is kept, not renewed, so one from an earlier round would fail the
        // check below. A save from 0 to 1 backs up Content[0], while the next round, starting from
        // 1, expects Content[1].
        std::filesystem::remove(path + ".bak");
        const std::chrono::microseconds delay = delays.Next();
        RunCliKilledAfter({"set", "--backup", "--text", photo.Text[1 - state], path}, delay);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
        const int found = photo.Which(ReadBytes(path));
        ASSERT_NE(found, -1) << "the photo is damaged";
        // A backup that exists must be the whole old file, whichever content the photo has now.
        // Without one the photo must still be the old file: starting from state 0, finding 1 and
        // no .bak would mean that the old content is lost.
        if (std::filesystem::exists(path + ".bak")) {
            ASSERT_TRUE(ReadBytes(path + ".bak") == photo.Content[state]) << "the backup is not the old file";
        } else {
            ASSERT_EQ(found, state) << "the photo was replaced without its backup";
        }
        for (const std::string& name : FolderNames(dir.path()))
            ASSERT_TRUE(name == "photo.jpg" || name == "photo.jpg.bak" || name.starts_with(".photo.jpg.notaline."))
                << name;
        state = found;
    }
}

// Runs notaline-cli as the user nobody, in the C locale, its standard error
// into `errors`; its exit status.
int RunAsNobody(const std::string& arguments, const std::string& errors)
{
    // The shell opens `errors` before setpriv gives up root, so nobody needs no access to that
    // folder. The groups are cleared because root's extra groups would otherwise still count.
    // Nothing is quoted, so the arguments and paths must hold no spaces or shell characters.
    const std::string command =
        "LC_ALL=C setpriv --reuid=65534 --regid=65534 --clear-groups " + CliPath() + " " + arguments + " 2>" + errors;
    // If the shell cannot find setpriv the status is 127, which matches neither the 0 nor the 1
    // that the tests expect.
    return WEXITSTATUS(std::system(command.c_str()));
}

TEST(SaveLosesNothing, ASaveNeverGrantsMoreThanTheFilesOwnPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to other users";
    TempDir dir;
    // Replacing a file by rename asks for write permission on the folder alone, so here the kernel
    // would let nobody swap the photo. The refusal has to come from the save's regard for the
    // photo's own mode and owner.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // a folder everyone may write
    const std::string path = dir.file("photo.jpg");
    const TempDir messages;
    const std::string errors = messages.file("errors");
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        const char* reason;
    };
    // With mode 0644 nobody may only read the first photo. It owns the second and may write it,
    // but cannot give a new file the group 0, which it does not belong to.
    const Case cases[] = {
        {"root's photo that nobody may write", 0, 0, "Permission denied"},
        {"nobody's photo of a group nobody is not in", 65534, 0, "Operation not permitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, "\xFF\xD8\xFF\xD9 old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

        EXPECT_EQ(RunAsNobody("set --text new " + path, errors), 1);
        EXPECT_THAT(ReadBytes(errors), HasSubstr("Cannot create file \"" + path + "\". " + c.reason));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, c.owner);
        EXPECT_EQ(status.st_gid, c.group);
        EXPECT_EQ(ReadBytes(path), "\xFF\xD8\xFF\xD9 old");
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
    }
}

// A file's owner may save a photo it keeps read-only, and the new file gets
// its user attributes, which the kernel sets on no file its owner may not
// write.
TEST(SaveLosesNothing, AnOwnersReadOnlyPhotoKeepsItsUserAttributes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to other users";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = dir.file("photo.jpg");
    WriteBytes(path, "\xFF\xD8\xFF\xD9 old");
    if (::setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system holds no user attributes";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const TempDir messages;
    const std::string errors = messages.file("errors");

    EXPECT_EQ(RunAsNobody("set --text new " + path, errors), 0) << ReadBytes(errors);

    // Without a changed content the checks below would prove nothing, as an untouched photo keeps
    // its attributes and mode anyway.
    EXPECT_NE(ReadBytes(path), "\xFF\xD8\xFF\xD9 old");
    char value[8] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

// The kernel takes a file's capabilities away at every write to it, and its
// set-user-ID and set-group-ID bits at a write by a process without
// CAP_FSETID: a save puts them back once the content is written.
TEST(SaveLosesNothing, CapabilitiesAndSetIdBitsOutliveTheWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set capabilities and hand files to other users";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const TempDir messages;
    const std::string errors = messages.file("errors");

    const std::string capable = dir.file("capable.jpg");
    WriteBytes(capable, "\xFF\xD8\xFF\xD9 old");
    if (RunProgram({"setcap", "cap_net_raw+ep", capable}).ExitCode != 0)
        GTEST_SKIP() << "the temporary folder's file system holds no capabilities (or setcap is missing)";
    const std::string capabilities = RunProgram({"getcap", capable}).Out;
    ASSERT_EQ(RunCli({"set", "--text", "new", capable}).ExitCode, 0);
    EXPECT_EQ(RunProgram({"getcap", capable}).Out, capabilities);

    for (const mode_t mode : {04755u, 02755u, 06755u}) {
        SCOPED_TRACE(mode);
        const std::string setId = dir.file("set-id.jpg");
        WriteBytes(setId, "\xFF\xD8\xFF\xD9 old");
        // Nobody gets the group too: the kernel drops the set-group-ID bit when a process without
        // CAP_FSETID sets the mode of a file whose group it is not in.
        ASSERT_EQ(::chown(setId.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(setId.c_str(), mode), 0);  // after the owner, whose change clears the bits

        // The save runs as nobody because root holds CAP_FSETID, and its writes would leave the
        // bits in place, with nothing for the save to put back.
        EXPECT_EQ(RunAsNobody("set --text new " + setId, errors), 0) << ReadBytes(errors);

        struct stat status {};
        ASSERT_EQ(::stat(setId.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        std::filesystem::remove(setId);
    }
}

}  // namespace
}  // namespace notaline::test
