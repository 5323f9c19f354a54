// SPDX-License-Identifier: MIT
// A save killed at each of its steps, then the same command run again: the
// rerun leaves no hidden file, every photo under its name, with the comment
// the rerun asked for, whether or not it had anything left to change. On the
// test's own file system and on bindfs, a FUSE one: there a save has no
// unnamed file and cannot swap names, so it sets the old photo aside between
// two renames, and a kill in between leaves the photo with no name at all.
#include "filesystems/ScratchMount.h"
#include "support/CliProcess.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace notaline {
namespace {

using test::CliRun;
using test::TempDir;

bool HasStrace()
{
    return test::RunProgram({"strace", "-V"}).ExitCode == 0;
}

// The run of notaline-cli killed at the `when`th call of `call`.
void RunKilledAt(const std::string& call, int when, const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"strace",       "-f",
                                        "-o",           "/dev/null",
                                        "-e",           "trace=" + call,
                                        "-e",           "inject=" + call + ":signal=KILL:when=" + std::to_string(when),
                                        test::CliPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    (void)test::RunProgram(command);
}

// Where the photos lie: "local", a folder of the test's own file system, or
// "bindfs", mounted for the test.
class KilledSaveRerun : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (!HasStrace())
            GTEST_SKIP() << "strace is not installed";
        if (GetParam() == "local")
            return;
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount bindfs";
        mount_ = std::make_unique<test::ScratchMount>(
            test::FileSystemKind{.Name = "bindfs", .Mount = R"sh(bindfs "$SRC" "$DIR")sh"});
        if (!mount_->Mounted())
            GTEST_SKIP() << "bindfs cannot be mounted here: " << mount_->Refusal();
    }

    // A fresh folder for one case.
    std::string Folder(const TempDir& local, int index) const
    {
        const std::filesystem::path folder =
            mount_ ? mount_->Root() / ("d" + std::to_string(index)) : local.path() / "d";
        std::filesystem::create_directory(folder);
        return folder.string();
    }

    std::unique_ptr<test::ScratchMount> mount_;
};

TEST_P(KilledSaveRerun, TheRerunLeavesNothingBehindAndEveryPhotoSaved)
{
    struct Case {
        const char* call;
        int when;
        bool group;        // -r over three photos, or one photo named
        const char* text;  // empty: remove
    };
    // On FUSE the first renameat sets the old photo aside and the second
    // names the new one.
    const Case cases[] = {
        {"fsync", 1, true, ""},        {"fsync", 2, true, "new"},   {"fsync", 1, false, "new"},
        {"fsync", 2, false, ""},       {"renameat2", 1, true, ""},  {"renameat2", 1, false, "new"},
        {"unlinkat", 1, true, "new"},  {"linkat", 1, false, "new"}, {"renameat", 1, true, "new"},
        {"renameat", 2, false, "new"}, {"renameat", 2, true, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.when) + (c.group ? " group" : " one"));
        const TempDir local;
        const std::string folder = Folder(local, ++index);
        std::vector<std::string> photos;
        for (int i = 1; i <= 3; ++i) {
            photos.push_back(folder + "/p" + std::to_string(i) + ".jpg");
            test::WriteBytes(photos.back(), test::JpegWithComment("secret " + std::to_string(i)));
        }
        std::vector<std::string> arguments =
            *c.text ? std::vector<std::string>{"set", "--text", c.text} : std::vector<std::string>{"remove"};
        if (c.group) {
            arguments.insert(arguments.end(), {"-r", folder});
        } else {
            arguments.push_back(photos[0]);
        }
        RunKilledAt(c.call, c.when, arguments);
        const CliRun rerun = test::RunCli(arguments);
        EXPECT_EQ(rerun.ExitCode, 0) << rerun.Err;
        std::vector<std::string> expected;
        for (int i = 1; i <= 3; ++i)
            expected.push_back("p" + std::to_string(i) + ".jpg");
        EXPECT_EQ(test::FolderNames(folder), expected);
        const std::size_t changed = c.group ? photos.size() : 1;
        for (std::size_t i = 0; i < changed; ++i)
            EXPECT_EQ(test::ReadBytes(photos[i]),
                      test::JpegWithComment(*c.text ? std::optional<std::string_view>(c.text) : std::nullopt))
                << photos[i];
    }
}

INSTANTIATE_TEST_SUITE_P(KilledSaveRerun, KilledSaveRerun, ::testing::Values("local", "bindfs"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace notaline
