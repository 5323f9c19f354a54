// SPDX-License-Identifier: MIT
// A save killed at each of its steps, then the same command run again: the
// rerun leaves no hidden file, every photo under its name, with the comment
// the rerun asked for, whether or not it had anything left to change.
#include "support/CliProcess.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST(KilledSaveRerun, TheRerunLeavesNothingBehindAndEveryPhotoSaved)
{
    if (!HasStrace())
        GTEST_SKIP() << "strace is not installed";
    struct Case {
        const char* call;
        int when;
        bool group;        // -r over three photos, or one photo named
        const char* text;  // empty: remove
    };
    const Case cases[] = {
        {"fsync", 1, true, ""},       {"fsync", 2, true, "new"},   {"fsync", 1, false, "new"},
        {"fsync", 2, false, ""},      {"renameat2", 1, true, ""},  {"renameat2", 1, false, "new"},
        {"unlinkat", 1, true, "new"}, {"linkat", 1, false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.when) + (c.group ? " group" : " one"));
        TempDir dir;
        const std::string folder = dir.file("d");
        std::filesystem::create_directory(folder);
        std::vector<std::string> photos;
        for (int i = 1; i <= 3; ++i)
            photos.push_back(
                dir.write("d/p" + std::to_string(i) + ".jpg", test::JpegWithComment("secret " + std::to_string(i))));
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

}  // namespace
}  // namespace notaline
