// SPDX-License-Identifier: MIT
// A save reads the attributes and the ACL of the file it replaces through
// its descriptor: it keeps them in a mount namespace whose /proc is an empty
// tmpfs, as in a container or a chroot that mounts none; and where one
// cannot be read, the save fails rather than drop it.
#include "support/CliProcess.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace notaline::test {
namespace {

using ::testing::HasSubstr;

// notaline-cli with `arguments` in a mount namespace of its own without /proc.
CliRun RunCliWithoutProc(const std::vector<std::string>& arguments)
{
    std::string command = "mount -t tmpfs none /proc && exec \"$0\"";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        command += " \"$" + std::to_string(i + 1) + "\"";
    std::vector<std::string> program = {"unshare", "-m", "sh", "-c", command, CliPath()};
    program.insert(program.end(), arguments.begin(), arguments.end());
    return RunProgram(program);
}

// Named, walked (the walk holds the folder open and saves its entries) and
// backed up: each save keeps the user attribute and the ACL, the backup too.
TEST(FileSystemsAttributesRead, ASaveKeepsTheAttributesAndTheAclOfThePhotoAndItsBackup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for a mount namespace";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers of this build read their options, and look for leaks, through /proc";
#endif
    const TempDir folder;
    const std::string photo = folder.write("photo.jpg", MakeJpeg({.width = 16, .height = 16}));
    if (::setxattr(photo.c_str(), "user.note", "kept", 4, 0) != 0
        || RunProgram({"setfacl", "-m", "u:65534:r,g::-,m::r", photo}).ExitCode != 0)
        GTEST_SKIP() << "the test's folder keeps no attributes or ACLs";
    if (RunProgram({"unshare", "-m", "sh", "-c", "mount -t tmpfs none /proc"}).ExitCode != 0)
        GTEST_SKIP() << "no mount namespace here";

    const std::vector<std::string> runs[] = {
        {"set", "--text", "named", photo},
        {"set", "-r", "--text", "walked", folder.path().string()},
        {"set", "--backup", "--text", "backed up", photo},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[2]);
        const CliRun run = RunCliWithoutProc(arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_THAT(RunCli({"get", photo}).Out, HasSubstr(arguments[arguments.size() - 2]));
        for (const std::string& saved : {photo, photo + ".bak"}) {
            if (saved != photo && arguments[1] != "--backup")
                continue;
            char value[8] = {};
            EXPECT_EQ(::getxattr(saved.c_str(), "user.note", value, sizeof value), 4) << saved;
            EXPECT_STREQ(value, "kept");
            const std::string acl = RunProgram({"getfacl", "-n", "-c", saved}).Out;
            EXPECT_THAT(acl, HasSubstr("user:65534:r"));
            EXPECT_THAT(acl, HasSubstr("group::---"));
        }
    }
}

// The kernel answers a list or a read of the photo's attributes with an
// error (strace injects it): the save fails, names the photo, and the photo
// stays as it was, attributes and all.
TEST(FileSystemsAttributesRead, AnAttributeThatCannotBeReadFailsTheSave)
{
    const TempDir folder;
    const std::string photo = folder.write("photo.jpg", MakeJpeg({.width = 16, .height = 16}));
    if (::setxattr(photo.c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the test's folder keeps no attributes";
    if (RunProgram({"strace", "-V"}).ExitCode != 0)
        GTEST_SKIP() << "strace is not installed";
    const std::string before = ReadBytes(photo);

    for (const char* call : {"flistxattr", "fgetxattr"}) {
        SCOPED_TRACE(call);
        const CliRun run =
            RunProgram({"strace", "-f", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                        std::string("inject=") + call + ":error=EIO", CliPath(), "set", "--text", "new", photo});
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
        EXPECT_THAT(run.Err, HasSubstr("Input/output error"));
        EXPECT_TRUE(ReadBytes(photo) == before) << "the photo changed";
        EXPECT_THAT(FolderNames(folder.path()), ::testing::ElementsAre("photo.jpg"));
    }
}

}  // namespace
}  // namespace notaline::test
