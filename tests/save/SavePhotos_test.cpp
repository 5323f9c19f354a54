// SPDX-License-Identifier: MIT
#include "save/SavePhotos.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FolderHandle.h"
#include "support/ErrorMessage.h"
#include "support/FlushStandIn.h"
#include "support/MinimalJpeg.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::FolderNames;
using test::Hex;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

constexpr fs::perms Mode(unsigned bits)
{
    return static_cast<fs::perms>(bits);
}

fs::perms ModeOf(const std::string& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

const std::string Picture = test::MinimalJpeg;
const std::string PictureWithAbc = test::JpegWithComment("abc");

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

TEST(SavePhoto, EndsWithReadOnlyAsAskedOrWhenTheRewriteFailsWithTheModeItHad)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    for (const AttributeCase& c : AttributeCases) {
        // A one-byte file cannot be rewritten: the store raises, and the
        // file is left wholly as it was, its mode included.
        for (const bool rewriteFails : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::oct << "mode " << c.before << ", read-only "
                                            << (c.readOnly ? (*c.readOnly ? "set" : "cleared") : "kept")
                                            << (rewriteFails ? ", failing rewrite" : ""));
            fs::remove(file);
            WriteBytes(file, rewriteFails ? Hex("FF") : Picture);
            fs::permissions(file, Mode(c.before));

            if (rewriteFails)
                EXPECT_THROW(SavePhoto(file, "abc", {.ReadOnly = c.readOnly}), Error);
            else
                SavePhoto(file, "abc", {.ReadOnly = c.readOnly});

            EXPECT_EQ(ModeOf(file), Mode(rewriteFails ? c.before : c.after));
            EXPECT_EQ(ReadBytes(file), rewriteFails ? Hex("FF") : PictureWithAbc);
        }
    }
}

TEST(SavePhoto, BackupHoldsTheFileFromBeforeTheFirstSaveAndIsNeverOverwritten)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    const std::string backup = file + ".bak";
    WriteBytes(file, Picture);
    const auto lastChange = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, lastChange);
    fs::permissions(file, Mode(0444));

    SavePhoto(file, "abc", {.Backup = true, .ReadOnly = true});
    SavePhoto(file, "second", {.Backup = true, .ReadOnly = true});

    EXPECT_EQ(ReadBytes(backup), Picture);
    EXPECT_EQ(fs::last_write_time(backup), lastChange);
    EXPECT_FALSE(IsReadOnly(ModeOf(backup)));
    EXPECT_TRUE(IsReadOnly(ModeOf(file)));
    EXPECT_EQ(ReadCommentPayload(file), "second");
}

TEST(SavePhoto, NoBackupUnlessAsked)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);

    SavePhoto(file, "abc", {});

    EXPECT_FALSE(fs::exists(file + ".bak"));
}

// The name saved holds the new file; a second name keeps the old content,
// and the save says so, once.
TEST(SavePhoto, SaysWhenItDetachedAHardLink)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    const std::string link = dir.file("other.jpg");
    WriteBytes(file, Picture);
    fs::create_hard_link(file, link);

    EXPECT_TRUE(SavePhoto(file, "abc", {}).DetachedLinks);
    EXPECT_EQ(ReadBytes(file), PictureWithAbc);
    EXPECT_EQ(ReadBytes(link), Picture);
    EXPECT_FALSE(SavePhoto(file, "second", {}).DetachedLinks);
}

TEST(SavePhoto, KeepDatePutsBackTheTimeOfTheLastRead)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    const auto opened = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(file, opened);
    FileTime readTime{};
    ReadCommentPayload(file, readTime);

    SavePhoto(file, "abc", {.KeepDate = true, .ReadOnly = std::nullopt}, readTime);

    EXPECT_EQ(fs::last_write_time(file), opened);
    EXPECT_EQ(ReadBytes(file), PictureWithAbc);
}

TEST(SavePhoto, MissingFileFailsWithTheOpenMessage)
{
    TempDir dir;
    const std::string file = dir.file("gone.jpg");

    EXPECT_THAT(test::ErrorMessage([&] { SavePhoto(file, "abc", {.Backup = true, .ReadOnly = true}); }),
                HasSubstr("Cannot open file \"" + file + "\"."));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre());
}

TEST(SavePhoto, EmptyNameDoesNothing)
{
    SavePhoto("", "abc", {.Backup = true, .ReadOnly = true});

    EXPECT_FALSE(fs::exists(".bak"));
}

// Each file's report of a many-file save of "abc": the message of its
// failure, or "" when it was saved.
std::vector<std::pair<std::string, std::string>> SaveAll(const std::vector<std::string>& files,
                                                         const SaveOptions& options)
{
    std::vector<std::pair<std::string, std::string>> reports;
    SavePhotos(files, "abc", options, [&](const std::string& file, std::exception_ptr failure, bool) {
        reports.emplace_back(file, failure ? test::ErrorMessage([&] { std::rethrow_exception(failure); }) : "");
    });
    return reports;
}

TEST(SavePhotos, AFailingFileStopsNoOtherAndKeepsItsMode)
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
    EXPECT_EQ(ReadBytes(first), PictureWithAbc);
    EXPECT_EQ(ReadBytes(broken), Hex("FF"));
    EXPECT_EQ(ReadBytes(last), PictureWithAbc);
    for (const std::string& file : {first, last})
        EXPECT_EQ(ModeOf(file), Mode(0751)) << file;
    EXPECT_EQ(ModeOf(broken), Mode(0551));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "b.jpg", "c.jpg"));
}

// A second name of a file already staged in the group is staged, found to
// be the same file, given up and saved after the first name's commit: the
// second name then holds a file of its own, and no link is detached twice.
TEST(SavePhotos, ASecondLinkToAFileInTheGroupIsSavedAfterTheFirst)
{
    TempDir dir;
    const std::string first = dir.file("a.jpg");
    const std::string link = dir.file("b.jpg");
    WriteBytes(first, Picture);
    fs::create_hard_link(first, link);

    SaveOptions withBackup;
    withBackup.Backup = true;
    std::vector<std::tuple<std::string, bool, bool>> reports;  // name, saved, links detached
    SavePhotos(std::vector{first, link}, "abc", withBackup,
               [&](const std::string& file, std::exception_ptr failure, bool detachedLinks) {
                   reports.emplace_back(file, !failure, detachedLinks);
               });

    EXPECT_THAT(reports, ElementsAre(std::tuple(first, true, true), std::tuple(link, true, false)));
    for (const std::string& file : {first, link}) {
        EXPECT_EQ(ReadBytes(file), PictureWithAbc) << file;
        EXPECT_EQ(ReadBytes(file + ".bak"), Picture) << file;
        EXPECT_EQ(fs::hard_link_count(file), 1u) << file;
    }
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "a.jpg.bak", "b.jpg", "b.jpg.bak"));
}

TEST(SavePhotos, AFailedFlushLeavesEveryFileAsItWasWithNothingBeside)
{
    TempDir dir;
    const std::vector<std::string> files{dir.file("a.jpg"), dir.file("b.jpg"), dir.file("c.jpg")};
    for (const std::string& file : files) {
        WriteBytes(file, Picture);
        fs::permissions(file, Mode(0444));
    }
    const test::FlushStandIn failing(test::Flush::FileSystem, [](int) {
        errno = EIO;
        return -1;
    });

    const auto reports = SaveAll(files, {});

    // Each failure names the file and the system's reason.
    for (const std::string& file : files)
        EXPECT_THAT(reports, Contains(Pair(file, "Cannot create file \"" + file + "\". Input/output error")));
    for (const std::string& file : files) {
        EXPECT_EQ(ReadBytes(file), Picture) << file;
        EXPECT_EQ(ModeOf(file), Mode(0444)) << file;
    }
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "b.jpg", "c.jpg"));
}

// A walk found p/b/x.jpg in the folder p/b that it holds open; then another
// program swapped part of the tree for a way out of it, before the save.
struct SwapBeforeSave {
    const char* what;
    std::function<void(const fs::path& root)> swap;
    const char* savedAt;  // where the saved photo and its backup are now; none: the save is refused
};

TEST(SavePhotos, AFileFoundInAFolderHeldOpenIsSavedThereOrNotAtAll)
{
    const SwapBeforeSave swaps[] = {
        {"the folder swapped for a link out of the tree",
         [](const fs::path& root) {
             fs::rename(root / "p/b", root / "p/moved");
             fs::create_directory_symlink(root / "outside", root / "p/b");
         },
         "p/moved/x.jpg"},
        {"the photo swapped for a link out of the tree",
         [](const fs::path& root) {
             fs::rename(root / "p/b/x.jpg", root / "p/b/moved.jpg");
             fs::create_symlink(root / "outside/x.jpg", root / "p/b/x.jpg");
         },
         nullptr},
    };
    for (const SwapBeforeSave& swap : swaps) {
        TempDir dir;
        fs::create_directories(dir.path() / "p/b");
        fs::create_directories(dir.path() / "outside");
        WriteBytes(dir.file("p/b/x.jpg"), Picture);
        WriteBytes(dir.file("outside/x.jpg"), Picture);
        const CommentChange change[] = {{FileInFolder(OpenNamedFolder(dir.file("p/b")), "x.jpg"), "abc"}};
        swap.swap(dir.path());

        std::string failure;
        SavePhotos(change, {.Backup = true, .ReadOnly = std::nullopt},
                   [&](const std::string&, std::exception_ptr failed, bool) {
                       if (failed)
                           failure = test::ErrorMessage([&] { std::rethrow_exception(failed); });
                   });

        EXPECT_THAT(FolderNames(dir.path() / "outside"), ElementsAre("x.jpg")) << swap.what;
        EXPECT_EQ(ReadBytes(dir.file("outside/x.jpg")), Picture) << swap.what;
        if (swap.savedAt) {
            EXPECT_EQ(failure, "") << swap.what;
            EXPECT_EQ(ReadBytes(dir.file(swap.savedAt)), PictureWithAbc) << swap.what;
            EXPECT_EQ(ReadBytes(dir.file(swap.savedAt) + ".bak"), Picture) << swap.what;
        } else {
            EXPECT_THAT(failure, HasSubstr("Cannot open file")) << swap.what;
        }
    }
}

// While in scope, this process may hold at most `count` open descriptors.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t count)
    {
        if (getrlimit(RLIMIT_NOFILE, &old_) != 0)
            throw std::runtime_error("cannot read the open file limit");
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

TEST(SavePhotos, EachGroupOfFilesIsOnDiskBeforeAnyOfItTakesItsFilesPlace)
{
    TempDir dir;
    // Groups of 100 files: two descriptors each and one for their folder,
    // 201 of the (820 - 16) / 4 that a group may hold (DescriptorShare).
    const OpenFileLimit limit(820);
    std::vector<std::string> files;
    for (int i = 0; i < 250; ++i) {
        files.push_back(dir.file(std::to_string(i) + ".jpg"));
        WriteBytes(files.back(), Picture);
    }
    std::vector<long> savedAtEachFlush;
    // What is on disk does not matter here, only what has been replaced.
    const test::FlushStandIn counting(test::Flush::FileSystem, [&](int) {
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

// A group is staged on two threads while the old files of the group before
// are closed. A file named again, later in the same group or in the next
// one, has its second save start from the first one's result, with nothing
// of the first save still open for writing.
TEST(SavePhotos, AFileNamedAgainInAGroupStagedOnTwoThreadsIsSavedAfterTheFirst)
{
    TempDir dir;
    const OpenFileLimit limit(820);  // groups of 100 files, as above
    std::vector<CommentChange> changes;
    for (int i = 0; i < 150; ++i) {
        changes.push_back({dir.file(std::to_string(i) + ".jpg"), "abc"});
        WriteBytes(changes.back().File.Path, Picture);
    }
    const std::string early = changes[0].File.Path;   // in the first group, again in the second
    const std::string late = changes[120].File.Path;  // twice in the second group
    for (const std::string& again : {late, early})
        changes.push_back({again, "xyz"});

    std::vector<std::string> failures;
    std::size_t reported = 0;
    SavePhotos(changes, {}, [&](const std::string& file, std::exception_ptr failure, bool) {
        ++reported;
        if (failure)
            failures.push_back(file + ": " + test::ErrorMessage([&] { std::rethrow_exception(failure); }));
    });

    EXPECT_THAT(failures, ElementsAre());
    EXPECT_EQ(reported, changes.size());
    const std::string pictureWithXyz = test::JpegWithComment("xyz");
    for (const std::string& again : {early, late})
        EXPECT_EQ(ReadBytes(again), pictureWithXyz) << again;
    EXPECT_EQ(ReadBytes(changes[1].File.Path), PictureWithAbc);
    EXPECT_EQ(FolderNames(dir.path()).size(), 150u);
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access or
// system.posix_acl_default: a version, then (tag, permissions, id) entries
// in the order of their tags.
struct AclEntry {
    std::uint16_t tag;  // 1 owner, 2 named user, 4 owning group, 16 mask, 32 others
    std::uint16_t permissions;
    std::uint32_t id = 0xFFFFFFFF;
};

std::string Acl(std::initializer_list<AclEntry> entries)
{
    std::string value("\x02\0\0\0", 4);
    for (const AclEntry& entry : entries)
        value.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return value;
}

// Every extended attribute of the file by name, with its value.
std::map<std::string, std::string> AttributesOf(const std::string& path)
{
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(0, listxattr(path.c_str(), names.data(), names.size()))));
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        std::string value(65536, '\0');
        value.resize(static_cast<std::size_t>(getxattr(path.c_str(), name, value.data(), value.size())));
        attributes[name] = value;
    }
    return attributes;
}

void SetAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    ASSERT_EQ(setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
}

const std::string AccessAcl = "system.posix_acl_access";
// Owner rw, the user nobody rw, owning group r, mask rw, others r: mode 0664.
const std::string NamedUserAcl = Acl({{1, 6}, {2, 6, 65534}, {4, 4}, {16, 6}, {32, 4}});

TEST(SavePhoto, ThePhotoAndItsBackupKeepEveryExtendedAttributeAndTheAcl)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> attributes;
        bool folderHasDefaultAcl = false;
    };
    const Case cases[] = {
        {"none at all", {}},
        {"user attributes, one of 2 KB",
         {{"user.xdg.tags", "holiday,sea"}, {"user.baloo.rating", "8"}, {"user.xdg.comment", std::string(2048, 'c')}}},
        {"an ACL with a named user and a mask", {{AccessAcl, NamedUserAcl}, {"user.xdg.tags", "a"}}},
        {"no ACL in a folder with a default ACL", {}, true},
        {"an ACL of its own in a folder with a default ACL", {{AccessAcl, NamedUserAcl}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.folderHasDefaultAcl)
            SetAttribute(dir.path(), "system.posix_acl_default",
                         Acl({{1, 7}, {2, 7, 65534}, {4, 5}, {16, 7}, {32, 5}}));
        const std::string file = dir.file("photo.jpg");
        WriteBytes(file, Picture);
        (void)removexattr(file.c_str(), AccessAcl.c_str());  // the one the folder's default gave it
        if (c.attributes.contains(AccessAcl)) {
            ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        }
        for (const auto& [name, value] : c.attributes)
            SetAttribute(file, name, value);
        const fs::perms mode = ModeOf(file);

        SavePhoto(file, "abc", {.Backup = true, .ReadOnly = std::nullopt});

        EXPECT_EQ(ReadBytes(file), PictureWithAbc);
        EXPECT_EQ(AttributesOf(file), c.attributes);
        EXPECT_EQ(AttributesOf(file + ".bak"), c.attributes);
        EXPECT_EQ(ModeOf(file), mode);
        EXPECT_EQ(ModeOf(file + ".bak"), mode);
    }
}

// A file system that holds no attributes at all loses them with a notice
// (FileSystemLacks_test); any other refusal ends the save.
TEST(SavePhoto, AUserAttributeTheFileSystemRefusesWithAFailureFailsTheSaveNamingIt)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    SetAttribute(file, "user.xdg.tags", "holiday");

    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with backup" : "without backup");
        EXPECT_EQ(test::ErrorMessage([&] {
                      test::RunWithRefusal({SYS_fsetxattr, ENOSPC, std::nullopt}, [&] {
                          SavePhoto(file, "abc", {.Backup = backup, .ReadOnly = std::nullopt});
                      });
                  }),
                  "Cannot create file \"" + file + (backup ? ".bak" : "")
                      + "\". Its extended attribute \"user.xdg.tags\" cannot be kept: No space left on device");
        EXPECT_EQ(ReadBytes(file), Picture);
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
    }
}

TEST(SavePhoto, APhotoOpenForWritingIsNotReplaced)
{
    TempDir dir;
    const std::string file = dir.file("photo.jpg");
    WriteBytes(file, Picture);
    const int writer = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);

    EXPECT_EQ(test::ErrorMessage([&] { SavePhoto(file, "abc", {.Backup = true, .ReadOnly = std::nullopt}); }),
              "Cannot create file \"" + file + "\". Another program has it open for writing");
    // The writer's data goes where the writer meant it to.
    ASSERT_EQ(pwrite(writer, "XY", 2, 4), 2);
    close(writer);
    EXPECT_EQ(ReadBytes(file), Picture.substr(0, 4) + "XY" + Picture.substr(6));
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

TEST(SavePhotos, EachFileGetsItsBackupAndAnExistingBackupIsKept)
{
    TempDir dir;
    const std::vector<std::string> files{dir.file("a.jpg"), dir.file("b.jpg"), dir.file("c.jpg")};
    for (const std::string& file : files)
        WriteBytes(file, Picture);
    WriteBytes(files[1] + ".bak", PictureWithAbc);  // an older backup, of a photo once saved

    const auto reports = SaveAll(files, {.Backup = true, .ReadOnly = std::nullopt});

    EXPECT_THAT(reports, Each(Pair(::testing::_, "")));
    for (const std::string& file : files)
        EXPECT_EQ(ReadBytes(file), PictureWithAbc) << file;
    EXPECT_EQ(ReadBytes(files[0] + ".bak"), Picture);
    EXPECT_EQ(ReadBytes(files[1] + ".bak"), PictureWithAbc);
    EXPECT_EQ(ReadBytes(files[2] + ".bak"), Picture);
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("a.jpg", "a.jpg.bak", "b.jpg", "b.jpg.bak", "c.jpg", "c.jpg.bak"));
}

}  // namespace
}  // namespace notaline
