// SPDX-License-Identifier: MIT
// A save that runs out of room, through a file-size limit or on a full file
// system, fails with the write error or the system's message and leaves the
// photo as it was, with nothing beside it.
#include "PhotoPair.h"

#include "support/CliProcess.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace notaline::test {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The exit status and the message of a save that could not be written.
void ExpectWriteFailure(const CliRun& save)
{
    EXPECT_EQ(save.ExitCode, 1);
    EXPECT_THAT(save.Err, AnyOf(HasSubstr("Stream write error"), HasSubstr("No space left on device"),
                                HasSubstr("File too large")));
}

TEST(FullDisk, SaveBeyondTheFileSizeLimitFailsAndKeepsThePhoto)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    const PhotoPair photo = MakePhotoPair(path, 400, 300);
    // Not a multiple of any write size: the last write that fits is cut short
    // by the limit before the next one fails.
    for (rlim_t limit : {rlim_t{0}, rlim_t{1001}, static_cast<rlim_t>(photo.Content[1].size() - 1)}) {
        ExpectWriteFailure(CliProcess({"set", "--text", photo.Text[1], path}, {}, limit).Wait());
        EXPECT_TRUE(ReadBytes(path) == photo.Content[0]) << "the photo changed at limit " << limit;
        EXPECT_THAT(FolderNames(dir.path()), ElementsAre("photo.jpg")) << "limit " << limit;
    }
}

// A small tmpfs of its own, where the machine lets the test mount one.
class FullFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(mountPoint);
        if (::mount("notaline-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }

    void TearDown() override
    {
        if (mounted)
            ::umount2(mountPoint.c_str(), MNT_DETACH);
    }

    // Writes a filler file until the file system refuses more.
    void FillUp()
    {
        const int fd = ::open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'x');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, ENOSPC);
    }

    TempDir dir;
    const std::filesystem::path mountPoint = dir.path() / "small";
    bool mounted = false;
};

TEST_F(FullFileSystem, SaveOntoAFullFileSystemFailsAndKeepsThePhoto)
{
    const std::string path = (mountPoint / "photo.jpg").string();
    const PhotoPair photo = MakePhotoPair(path, 400, 300);
    FillUp();

    ExpectWriteFailure(RunCli({"set", "--text", photo.Text[1], path}));
    EXPECT_TRUE(ReadBytes(path) == photo.Content[0]) << "the photo changed";
    EXPECT_THAT(FolderNames(mountPoint), ElementsAre("filler", "photo.jpg"));
}

}  // namespace
}  // namespace notaline::test
