// SPDX-License-Identifier: MIT
// A save on a file system that can neither swap two names nor link a second
// one (exfat-fuse, fusefat), made here by refusing those calls as they
// refuse them: the old file is set aside under a hidden name before the new
// one takes the photo's name. A writer that came meanwhile gets the old file
// back, and a save killed at any rename leaves the photo whole, old or new,
// for the next save in the folder to tidy.
//
// The moments are made exact by a stand-in for the C library's renameat,
// which runs the test's step before or after the rename of a given name.
#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"
#include "support/ErrorMessage.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"
#include "support/WriterOpening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A step of the test, run once at the next rename whose source name starts
// with `from`: before it, or after it.
struct RenameHook {
    std::string from;
    bool after = false;
    std::function<void()> step;
};
RenameHook atNextRename;

bool HookDue(const char* from)
{
    return atNextRename.step && std::string_view(from).starts_with(atNextRename.from);
}

}  // namespace

// Takes the place of the C library's renameat for the whole test program.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    const bool due = HookDue(from);
    if (due && !atNextRename.after)
        std::exchange(atNextRename.step, nullptr)();
    const int result = static_cast<int>(::syscall(SYS_renameat, fromFolder, from, toFolder, to));
    if (due && atNextRename.step)
        std::exchange(atNextRename.step, nullptr)();
    return result;
}

namespace notaline {
namespace {

using test::ArgumentBits;
using test::FolderNames;
using test::ReadBytes;
using test::SystemCallRefusal;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What exfat-fuse and fusefat refuse, as they refuse it.
const std::vector<SystemCallRefusal> NeitherSwapsNorLinks = {
    {SYS_openat, EOPNOTSUPP, std::nullopt, ArgumentBits{2, O_TMPFILE}},
    {SYS_renameat2, EINVAL, std::nullopt},
    {SYS_linkat, EPERM, std::nullopt},
};

const std::string Old = test::Hex("FF D8 FF DB 00 04 01 02 FF D9");
const std::string New = test::Hex("FF D8") + test::CommentSegment("abc") + Old.substr(2);

void Save(const std::string& photo)
{
    test::RunWithRefusals(NeitherSwapsNorLinks, [&] { SavePhoto(photo, "abc", {}); });
}

TEST(OldFileSetAside, AWriterThatOpenedThePhotoBeforeItWasSetAsideGetsItBackWithItsBytes)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    test::TempDir dir;
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, Old);
    std::optional<test::WriterOpening> opening;
    bool writerWaited = false;
    atNextRename = {"photo.jpg", false, [&] {
                        opening.emplace(photo);
                        writerWaited = !opening->Done();
                    }};

    const std::string message = test::ErrorMessage([&] { Save(photo); });

    ASSERT_TRUE(opening) << "the save never set the old file aside";
    const int writer = opening->Descriptor();
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::pwrite(writer, "XY", 2, static_cast<off_t>(Old.size())), 2);
    ::close(writer);
    EXPECT_THAT(message, HasSubstr("Another program opened it for writing during the save"));
    // It waited for the names to be back in place: on a file system that
    // goes by path, it would otherwise write through a name that moves.
    EXPECT_TRUE(writerWaited);
    EXPECT_EQ(ReadBytes(photo), Old + "XY");
    EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg"));
}

// A save killed at each rename of the step down, and the next save in the
// folder, of another photo or of that very photo.
struct Kill {
    const char* when;
    RenameHook at;
    const char* nextSaved;
    std::string photoAfter;
};

TEST(OldFileSetAside, ASaveKilledAtAnyRenameLeavesThePhotoWholeAndTheNextSaveTidiesTheFolder)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    const auto die = [] { ::_exit(0); };
    const Kill kills[] = {
        {"before the old file is set aside", {"photo.jpg", false, die}, "other.jpg", Old},
        {"with the old file set aside and the name free", {"photo.jpg", true, die}, "other.jpg", Old},
        {"with the old file set aside, then a save of it", {"photo.jpg", true, die}, "photo.jpg", New},
        {"with the new file under the name, the old one not yet removed",
         {".photo.jpg.notaline.", true, die},
         "other.jpg",
         New},
    };
    for (const Kill& kill : kills) {
        SCOPED_TRACE(kill.when);
        test::TempDir dir;
        const std::string photo = dir.file("photo.jpg");
        WriteBytes(photo, Old);
        WriteBytes(dir.file("other.jpg"), Old);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            atNextRename = kill.at;
            try {
                Save(photo);
            } catch (...) {  // the kill is due before the save can end
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not killed at that rename";

        Save(dir.file(kill.nextSaved));
        EXPECT_EQ(ReadBytes(photo), kill.photoAfter);
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("other.jpg", "photo.jpg"));
    }
}

}  // namespace
}  // namespace notaline
