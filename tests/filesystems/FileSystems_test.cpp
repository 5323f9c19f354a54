// SPDX-License-Identifier: MIT
// Saves on each file system a photo may live on, through notaline-cli: every
// save option does what it says or the program says what the file system
// could not keep, a many-file save with backups, saves killed half way, and
// a program appending to a photo while it is saved.
#include "ScratchMount.h"

#include "platform/FileDescriptor.h"
#include "platform/MountType.h"
#include "save/SavePhotos.h"
#include "support/CliProcess.h"
#include "support/JpegFixture.h"
#include "support/KilledAtRandom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace notaline::test {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string Photo = MakeJpeg({.width = 48, .height = 32, .photoLike = true});

// The names a save leaves beside a photo while it works: none may stay.
std::vector<std::string> HiddenCopies(const std::filesystem::path& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : FolderNames(folder))
        if (name.find(".notaline.") != std::string::npos || name.find(".notaline-old.") != std::string::npos)
            hidden.push_back(name);
    return hidden;
}

// Runs notaline-cli with `arguments`, each "FOLDER" and "PHOTO" among them
// put in for `folder` and the photo in it, and "TABLE" for a table there
// that gives the photo the comment "new comment".
CliRun RunIn(const std::filesystem::path& folder, std::vector<std::string> arguments)
{
    const std::string photo = (folder / "photo.jpg").string();
    for (std::string& argument : arguments) {
        if (argument == "FOLDER") {
            argument = folder.string();
        } else if (argument == "PHOTO") {
            argument = photo;
        } else if (argument == "TABLE") {
            argument = (folder / "table.json").string();
            WriteBytes(argument, "[{\"SourceFile\":\"" + photo + "\",\"Comment\":\"new comment\"}]");
        }
    }
    return RunCli(arguments);
}

// What the same command makes of the photo in a folder of the test's own
// file system: the bytes each file system must end up with.
std::string SavedOnTestDisk(const std::vector<std::string>& arguments)
{
    const TempDir local;
    WriteBytes(local.file("photo.jpg"), Photo);
    const CliRun run = RunIn(local.path(), arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return ReadBytes(local.file("photo.jpg"));
}

class OnFileSystem : public ::testing::TestWithParam<FileSystemKind> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount file systems";
        mount_ = std::make_unique<ScratchMount>(GetParam());
        if (!mount_->Mounted())
            GTEST_SKIP() << GetParam().Name << " cannot be mounted here: " << mount_->Refusal();
        folder_ = mount_->Root() / "photos";
        std::filesystem::create_directory(folder_);
    }

    std::string File(const std::string& name) const { return (folder_ / name).string(); }

    // The photo "photo.jpg" of known content, dated 2001 and writable, with
    // a user attribute and an ACL entry where the file system holds them.
    struct stat PutPhoto() const
    {
        const std::string path = File("photo.jpg");
        WriteBytes(path, Photo);
        (void)::chmod(path.c_str(), 0644);  // file systems without modes refuse or ignore it: nothing to keep then
        const timespec times[] = {{981173107, 123456789}, {981173107, 123456789}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        if (GetParam().HoldsAttributes)
            EXPECT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
        if (GetParam().HoldsAcls)
            EXPECT_EQ(RunProgram({"setfacl", "-m", "u:65534:r", path}).ExitCode, 0);
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status;
    }

    void ExpectAttributesKept(const std::string& path) const
    {
        if (GetParam().HoldsAttributes) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(path.c_str(), "user.note", value, sizeof value), 4);
            EXPECT_STREQ(value, "kept");
        }
        if (GetParam().HoldsAcls)
            EXPECT_THAT(RunProgram({"getfacl", "-n", path}).Out, HasSubstr("user:65534:r"));
    }

    std::unique_ptr<ScratchMount> mount_;
    std::filesystem::path folder_;
};

// Each save option on one photo. Where the file system cannot keep what was
// asked, the comment is saved all the same and the user is told on standard
// error, with exit status 0; otherwise nothing is said.
TEST_P(OnFileSystem, EverySaveOptionDoesWhatItSaysOrSaysWhatWasNotKept)
{
    const FileSystemKind& kind = GetParam();
    struct Case {
        std::vector<std::string> arguments;
        // What stderr names on a file system without modes, or nothing.
        const char* notKeptThere = nullptr;
    };
    const Case cases[] = {
        {{"set", "--text", "new comment", "PHOTO"}},
        {{"remove", "PHOTO"}},
        {{"set", "-r", "--text", "new comment", "FOLDER"}},
        {{"import", "TABLE"}},
        {{"set", "--backup", "--text", "new comment", "PHOTO"}},
        {{"set", "--keep-date", "--text", "new comment", "PHOTO"}},
        {{"set", "--readonly", "--text", "new comment", "PHOTO"}, "read-only"},
        {{"set", "--writable", "--text", "new comment", "PHOTO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const std::string path = File("photo.jpg");
        const struct stat before = PutPhoto();
        const bool backup = c.arguments[1] == "--backup";
        if (c.arguments[1] == "--writable")
            (void)::chmod(path.c_str(), 0444);  // nothing to undo where modes are not kept
        const CliRun run = RunIn(folder_, c.arguments);

        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(ReadBytes(path) == SavedOnTestDisk(c.arguments)) << "the saved photo differs";
        if (c.notKeptThere && !kind.KeepsReadOnly)
            EXPECT_THAT(run.Err, HasSubstr(c.notKeptThere));
        else
            EXPECT_THAT(run.Err, IsEmpty());
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        if (c.arguments[1] == "--keep-date") {
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        if (c.arguments[1] == "--readonly" && kind.KeepsReadOnly)
            EXPECT_EQ(after.st_mode & 0222, 0u) << std::oct << after.st_mode;
        if (c.arguments[1] == "--writable")
            EXPECT_NE(after.st_mode & 0200, 0u) << std::oct << after.st_mode;
        ExpectAttributesKept(path);
        if (backup)
            EXPECT_TRUE(std::filesystem::exists(path + ".bak") && ReadBytes(path + ".bak") == Photo)
                << "no backup, or not the old photo";
        EXPECT_THAT(HiddenCopies(folder_), IsEmpty());

        (void)::chmod(path.c_str(), 0644);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
        std::filesystem::remove(File("table.json"));
    }
}

// Many photos in one folder saved with backups: each is saved and backed up,
// and nothing else is left in the folder.
TEST_P(OnFileSystem, AManyFileSaveWithBackupsSavesAndBacksUpEveryPhoto)
{
    const int Count = GetParam().ManyFiles;
    for (int i = 0; i < Count; ++i)
        WriteBytes(File("photo" + std::to_string(i) + ".jpg"), Photo);

    const CliRun run = RunCli({"set", "-r", "--backup", "--text", "new comment", folder_.string()});

    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string saved = SavedOnTestDisk({"set", "--text", "new comment", "PHOTO"});
    int wrong = 0;
    int badBackups = 0;
    for (int i = 0; i < Count; ++i) {
        const std::string path = File("photo" + std::to_string(i) + ".jpg");
        wrong += ReadBytes(path) != saved;
        badBackups += !std::filesystem::exists(path + ".bak") || ReadBytes(path + ".bak") != Photo;
    }
    EXPECT_EQ(wrong, 0) << "photos not saved right";
    EXPECT_EQ(badBackups, 0) << "photos without their backup";
    EXPECT_EQ(FolderNames(folder_).size(), 2u * Count);
    EXPECT_THAT(HiddenCopies(folder_), IsEmpty());
}

// Saves of a folder killed at moments spread over a save's length: each
// photo stays whole, and the next save in that folder, of any one photo,
// leaves no hidden copy behind and every photo under its name (one that a
// kill left set aside where names cannot be swapped is put back).
// Where a flush of the whole file system flushes nothing (FUSE), each new
// photo and backup of a many-file save is flushed by itself before it takes
// its name: otherwise a power cut may leave it under that name, zero-filled.
// Seen in the save's own system calls (strace -y names each descriptor).
TEST_P(OnFileSystem, OnFuseEveryNewFileIsFlushedBeforeItTakesItsName)
{
    const FileDescriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!IsOnFuse(folder.get()))
        GTEST_SKIP() << "one flush of the file system puts every file on disk there";
    constexpr int Count = 20;
    for (int i = 0; i < Count; ++i)
        WriteBytes(File("photo" + std::to_string(i) + ".jpg"), Photo);
    const TempDir local;
    const std::string trace = local.file("strace.log");

    // A sanitizer's leak check cannot run under ptrace, and ends the traced
    // program with a failure of its own.
    const CliRun run = RunProgram({"strace", "-f", "-y", "-qq", "-e", "trace=fsync,rename,renameat,renameat2,linkat",
                                   "-o", trace, "env", "ASAN_OPTIONS=detect_leaks=0", NOTALINE_CLI, "set", "-r",
                                   "--backup", "--text", "new comment", folder_.string()});

    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::regex flush(R"re(fsync\(\d+<[^>]*/([^/>]+)>\) += 0)re");
    const std::regex naming(
        R"re((?:renameat2?|linkat)\(\d+<[^>]*>, "([^"]*\.notaline\.[^"]*)", \d+<[^>]*>, "([^"]+)".*= 0$)re");
    std::set<std::string> flushed;
    std::vector<std::string> unflushed;
    int named = 0;
    std::istringstream lines(ReadBytes(trace));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, flush)) {
            flushed.insert(match[1]);
        } else if (std::regex_search(line, match, naming)) {
            ++named;
            if (!flushed.contains(match[1]))
                unflushed.push_back(match[2]);
        }
    }
    EXPECT_EQ(named, 2 * Count);  // each photo and its backup
    EXPECT_THAT(unflushed, IsEmpty());
}

TEST_P(OnFileSystem, AfterKilledSavesTheNextSaveLeavesTheFolderClean)
{
    constexpr int Count = 20;
    for (int i = 0; i < Count; ++i)
        WriteBytes(File("photo" + std::to_string(i) + ".jpg"), Photo);
    const auto start = std::chrono::steady_clock::now();
    const CliRun first = RunCli({"set", "-r", "--text", "first", folder_.string()});
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    KillDelays delays(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));

    for (int kill = 0; kill < 10; ++kill)
        RunCliKilledAfter({"set", "-r", "--text", "kill " + std::to_string(kill), folder_.string()}, delays.Next());
    const CliRun get = RunCli({"get", "-r", folder_.string()});
    EXPECT_EQ(get.ExitCode, 0) << "a photo was damaged: " << get.Err;

    const CliRun next = RunCli({"set", "--text", "after the kills", File("photo7.jpg")});
    EXPECT_EQ(next.ExitCode, 0) << next.Err;
    EXPECT_THAT(HiddenCopies(folder_), IsEmpty());
    EXPECT_EQ(FolderNames(folder_).size(), static_cast<std::size_t>(Count));
}

// A program that opens the photo, appends and closes it every 2 ms while it
// is saved over and over: every byte it wrote is in the photo at the end.
// A save that met the writer may fail, saying so (with a writer this busy,
// most do).
TEST_P(OnFileSystem, AWriterAppendingDuringSavesLosesNoByte)
{
    if (!GetParam().WriterMayLose.empty())
        GTEST_SKIP() << GetParam().WriterMayLose << " (docs/FILESYSTEMS.md, \"File systems tried\")";
    const std::string path = File("photo.jpg");
    WriteBytes(path, Photo);
    std::atomic<bool> stop = false;
    int appended = 0;
    std::thread writer([&] {
        while (!stop) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const std::string mark = "<append " + std::to_string(appended) + ">";
            if (fd >= 0 && ::write(fd, mark.data(), mark.size()) == static_cast<ssize_t>(mark.size()))
                ++appended;
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int refused = 0;
    for (int save = 0; save < 40; ++save) {
        const CliRun run = RunCli({"set", "--text", "save " + std::to_string(save), path});
        // On a FUSE file system that goes through a block device, a read of
        // the photo can come up short while an append is still on its way
        // to the file system, though the size shows it: where that is the
        // read that tells whether the photo changes at all, before the save,
        // the photo is refused as a read error, which is as safe.
        if (run.ExitCode != 0) {
            EXPECT_THAT(run.Err, AnyOf(HasSubstr("Another program"), HasSubstr("Stream read error")))
                << "a save failed for another reason";
            ++refused;
        }
    }
    stop = true;
    writer.join();

    const std::string bytes = ReadBytes(path);
    int lost = 0;
    for (int i = 0; i < appended; ++i)
        lost += bytes.find("<append " + std::to_string(i) + ">") == std::string::npos;
    EXPECT_EQ(lost, 0) << "of " << appended << " appends; " << refused << " saves refused";
    EXPECT_NE(bytes.find(Photo.substr(2)), std::string::npos) << "the picture is damaged";
}

// bindfs --xattr-ro shows the attributes and ACLs of the folder it shows,
// and refuses to set any (EACCES): the photos are saved without them, and the
// user is told once for each, however many photos lose them.
TEST(FileSystems, AttributesAndAclsThatTheFileSystemRefusesAreNotKeptAndTheUserIsToldOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount file systems";
    const ScratchMount mount({.Name = "bindfs_xattr_ro", .Mount = R"sh(bindfs --xattr-ro "$SRC" "$DIR")sh"});
    if (!mount.Mounted())
        GTEST_SKIP() << "bindfs cannot be mounted here: " << mount.Refusal();
    const char* const photos[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* name : photos) {
        const std::string source = (mount.Source() / name).string();
        WriteBytes(source, Photo);
        ASSERT_EQ(::setxattr(source.c_str(), "user.note", "kept", 4, 0), 0);
        ASSERT_EQ(RunProgram({"setfacl", "-m", "u:65534:r", source}).ExitCode, 0);
    }

    const CliRun run = RunCli({"set", "-r", "--text", "new comment", mount.Root().string()});

    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string saved = SavedOnTestDisk({"set", "--text", "new comment", "PHOTO"});
    for (const char* name : photos)
        EXPECT_TRUE(ReadBytes((mount.Root() / name).string()) == saved) << name << " not saved";
    const auto toldOnce = [&](const std::string& notice) {
        const std::size_t first = run.Err.find(notice);
        return first != std::string::npos && run.Err.find(notice, first + 1) == std::string::npos;
    };
    EXPECT_TRUE(toldOnce(NoticeText(SaveNotice::AttributesNotKept))) << run.Err;
    EXPECT_TRUE(toldOnce(NoticeText(SaveNotice::AclNotKept))) << run.Err;
    EXPECT_THAT(HiddenCopies(mount.Root()), IsEmpty());
}

// Where bindfs --xattr-ro refuses the ACL, the group bits of the mode rule
// the saved photo, and with a mask they show the mask: a photo whose ACL
// gave its group nothing (group::---, mask::r--, mode 640) must not become
// readable by the group. The save narrows the group bits and says so.
TEST(FileSystems, WhereTheAclIsNotKeptTheGroupGetsNoMoreThanTheAclGaveIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount file systems";
    const ScratchMount mount({.Name = "bindfs_xattr_ro", .Mount = R"sh(bindfs --xattr-ro "$SRC" "$DIR")sh"});
    if (!mount.Mounted())
        GTEST_SKIP() << "bindfs cannot be mounted here: " << mount.Refusal();
    const std::string source = (mount.Source() / "photo.jpg").string();
    WriteBytes(source, Photo);
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    ASSERT_EQ(RunProgram({"setfacl", "-m", "u:65534:r,g::-,m::r", source}).ExitCode, 0);
    struct stat before {};
    ASSERT_EQ(::stat(source.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 07777, 0640u) << "the mask shows as the group bits";

    const CliRun run = RunCli({"set", "--text", "new comment", (mount.Root() / "photo.jpg").string()});

    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    struct stat after {};
    ASSERT_EQ(::stat(source.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_THAT(run.Err, HasSubstr(NoticeText(SaveNotice::AclNotKeptGroupNarrowed)));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OnFileSystem, ::testing::ValuesIn(FileSystemKinds()),
                         [](const ::testing::TestParamInfo<FileSystemKind>& info) { return info.param.Name; });

}  // namespace
}  // namespace notaline::test
