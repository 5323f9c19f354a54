// SPDX-License-Identifier: MIT
// Inode flags (chattr) on ext4, mounted from a loop image: those that forbid
// a save refuse it before anything is made, and the dry run says so too;
// the others go over to the saved photo and its backup.
#include "ScratchMount.h"

#include "support/CliProcess.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace notaline::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string Photo = MakeJpeg({.width = 32, .height = 16});

class FileSystemsInodeFlags : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (::geteuid() == 0)
            mount_ = std::make_unique<ScratchMount>(FileSystemKinds().front());
    }
    static void TearDownTestSuite() { mount_.reset(); }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount ext4 and set inode flags";
        if (!mount_->Mounted())
            GTEST_SKIP() << "ext4 cannot be mounted here: " << mount_->Refusal();
        folder_ = mount_->Root() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directory(folder_);
        WriteBytes(PhotoPath(), Photo);
    }

    std::string PhotoPath() const { return (folder_ / "photo.jpg").string(); }

    // chattr on `path`; the flags are lifted again at the end of the test,
    // so that the test's folder can go.
    void Chattr(const std::string& flags, const std::string& path)
    {
        ASSERT_EQ(RunProgram({"chattr", flags, path}).ExitCode, 0) << "chattr " << flags << " " << path;
        lifts_.push_back({"chattr", "-" + flags.substr(1), path});
    }

    void LiftFlags()
    {
        for (const std::vector<std::string>& lift : lifts_)
            (void)RunProgram(lift);
        lifts_.clear();
    }

    void TearDown() override { LiftFlags(); }

    std::string Lsattr(const std::string& path) const
    {
        const std::string out = RunProgram({"lsattr", "-d", path}).Out;
        return out.substr(0, out.find(' '));
    }

    static std::unique_ptr<ScratchMount> mount_;
    std::filesystem::path folder_;
    std::vector<std::vector<std::string>> lifts_;
};

std::unique_ptr<ScratchMount> FileSystemsInodeFlags::mount_;

// Each flag that forbids a save, on the photo and on its folder: the dry run
// and the save give the same refusal, which says which flag of which, and
// the save, backup asked, leaves the folder as it was.
TEST_F(FileSystemsInodeFlags, AFlagThatForbidsTheSaveRefusesItBeforeAnythingIsMadeAndTheDryRunSaysSo)
{
    struct Case {
        std::string Flag;
        bool OnFolder;
        std::string Said;
    };
    const Case cases[] = {
        {"+i", false, "the photo is immutable"},
        {"+a", false, "the photo is append-only"},
        {"+i", true, "is immutable"},
        {"+a", true, "is append-only"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Flag + (test.OnFolder ? " on the folder" : " on the photo"));
        LiftFlags();
        Chattr(test.Flag, test.OnFolder ? folder_.string() : PhotoPath());

        const CliRun dry = RunCli({"set", "-n", "--backup", "--text", "new", PhotoPath()});
        const CliRun real = RunCli({"set", "--backup", "--text", "new", PhotoPath()});

        EXPECT_EQ(dry.ExitCode, 1) << dry.Out << dry.Err;
        EXPECT_EQ(real.ExitCode, dry.ExitCode) << real.Err;
        EXPECT_THAT(dry.Err, HasSubstr(test.Said));
        EXPECT_THAT(real.Err, HasSubstr(test.Said));
        EXPECT_THAT(dry.Out, Not(HasSubstr("would set")));
        EXPECT_THAT(FolderNames(folder_), ElementsAre("photo.jpg"));
        EXPECT_TRUE(ReadBytes(PhotoPath()) == Photo) << "the photo changed";
    }
}

// Flags that say how the file is kept (no dump, no access time) stay on the
// saved photo, and its backup takes them too; the user is told nothing.
TEST_F(FileSystemsInodeFlags, FlagsThatDoNotForbidTheSaveAreKeptOnThePhotoAndItsBackup)
{
    Chattr("+dA", PhotoPath());
    const std::string before = Lsattr(PhotoPath());

    const CliRun run = RunCli({"set", "--backup", "--text", "new", PhotoPath()});

    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_FALSE(ReadBytes(PhotoPath()) == Photo) << "not saved";
    EXPECT_EQ(Lsattr(PhotoPath()), before);
    EXPECT_EQ(Lsattr(PhotoPath() + ".bak"), before);
    EXPECT_THAT(before, HasSubstr("d"));
    EXPECT_THAT(before, HasSubstr("A"));
}

}  // namespace
}  // namespace notaline::test
