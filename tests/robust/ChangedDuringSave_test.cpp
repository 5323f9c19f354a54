// SPDX-License-Identifier: MIT
// A photo that another program removes, replaces or rewrites while a save is
// under way, between the read and the rename: the save fails and leaves what
// the other program did in place, with nothing beside the photo.
//
// The moment is made exact by a stand-in for fsync (support/FlushStandIn.h),
// which the store's file layer calls once the new content is written and
// just before the rename: the test runs the other program's step there.
#include "PhotoPair.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "save/SavePhotos.h"
#include "support/FlushStandIn.h"
#include "support/TempDir.h"
#include "support/WriterOpening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Runs once, before the next swap of two names.
std::function<void()> beforeNextSwap;

}  // namespace

// Takes the place of the C library's renameat2 for the whole test program.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    if (beforeNextSwap && (flags & RENAME_EXCHANGE) != 0)
        std::exchange(beforeNextSwap, nullptr)();
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

namespace notaline::test {
namespace {

// Run once, at the next flush of a regular file, or of a folder.
std::function<void()> beforeNextFileFlush;
std::function<void()> beforeNextFolderFlush;

// Runs beforeNextFileFlush or beforeNextFolderFlush where it is due, then
// flushes.
int FlushAfterTheOtherProgram(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) == 0) {
        std::function<void()>& step = S_ISREG(status.st_mode) ? beforeNextFileFlush : beforeNextFolderFlush;
        if (step)
            std::exchange(step, nullptr)();
    }
    return SystemFlush(Flush::File, fd);
}

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

struct OtherProgram {
    const char* does;
    // The other program's step on the photo at `path`.
    std::function<void(const std::string& path)> step;
    // The names in the folder afterwards.
    std::vector<std::string> leaves;
    // What the photo holds afterwards, when it is there.
    std::string holds;
};

const std::string Theirs = "the other program's content";

TEST(ChangedDuringSave, SaveFailsAndLeavesTheOtherProgramsWorkInPlace)
{
    const FlushStandIn flushes(Flush::File, FlushAfterTheOtherProgram);
    const OtherProgram others[] = {
        {"removes it", [](const std::string& path) { std::filesystem::remove(path); }, {}, ""},
        {"replaces it by a rename",
         [](const std::string& path) {
             WriteBytes(path + ".new", Theirs);
             std::filesystem::rename(path + ".new", path);
         },
         {"photo.jpg"},
         Theirs},
        {"rewrites it in place", [](const std::string& path) { WriteBytes(path, Theirs); }, {"photo.jpg"}, Theirs},
    };
    for (const OtherProgram& other : others) {
        SCOPED_TRACE(other.does);
        TempDir dir;
        const std::string path = dir.file("photo.jpg");
        const PhotoPair photo = MakePhotoPair(path, 64, 48);

        beforeNextFileFlush = [&] { other.step(path); };
        EXPECT_THROW(SavePhoto(path, photo.Text[1], {}), Error);
        EXPECT_FALSE(beforeNextFileFlush) << "the save never flushed its new file";
        EXPECT_THAT(FolderNames(dir.path()), ElementsAreArray(other.leaves));
        if (!other.leaves.empty()) {
            EXPECT_TRUE(ReadBytes(path) == other.holds) << "the other program's content was overwritten";
        }
    }
}

TEST(ChangedDuringSave, APhotoOpenedForWritingDuringTheSaveIsNotReplacedAndTheWriterKeepsItsBytes)
{
    const FlushStandIn flushes(Flush::File, FlushAfterTheOtherProgram);
    // The other program only opens the photo for writing, changing nothing
    // yet: only the lease can tell of it. It does so while the new content
    // goes to disk, or after the last check of writers, just before the old
    // file leaves the name, or late, once the names are swapped, having found
    // the old file by its name just before (the old file then has only its
    // hidden name): its bytes must never go into a file that no name leads to.
    struct Moment {
        const char* when;
        std::function<void()>* hook;
        bool late;
    };
    const Moment moments[] = {
        {"at the flush", &beforeNextFileFlush, false},
        {"at the swap of names", &beforeNextSwap, false},
        {"late, at the flush of the folder", &beforeNextFolderFlush, true},
    };
    for (const auto& [moment, hook, late] : moments) {
        SCOPED_TRACE(moment);
        TempDir dir;
        const std::string path = dir.file("photo.jpg");
        const PhotoPair photo = MakePhotoPair(path, 64, 48);
        std::optional<WriterOpening> opening;
        *hook = [&, late = late] {
            std::string opened = path;
            for (const std::string& name : FolderNames(dir.path()))
                if (late && name.starts_with(".photo.jpg.notaline."))
                    opened = dir.file(name);
            opening.emplace(opened);
        };
        try {
            SavePhoto(path, photo.Text[1], {});
            ADD_FAILURE() << "the photo was replaced";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("Another program opened it for writing during the save"));
        }
        ASSERT_FALSE(*hook) << "the save never came to that moment";
        const int writer = opening->Descriptor();
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::pwrite(writer, "XY", 2, 100), 2);
        ::close(writer);
        std::string expected = photo.Content[0];
        expected.replace(100, 2, "XY");
        EXPECT_TRUE(ReadBytes(path) == expected) << "the writer's data did not reach the photo";
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
    }
}

}  // namespace
}  // namespace notaline::test
