// SPDX-License-Identifier: MIT
// notaline-cli killed with SIGKILL at random moments of a HEIC's description
// save: afterwards the photo is byte for byte the old or the new file, and
// nothing lies beside it but, when the kill falls around the swap of names,
// a whole copy of the other content, which the next save removes (as for a
// JPEG's comment, CrashConsistency_test.cpp).
#include "support/CliProcess.h"
#include "support/HeifPhotos.h"
#include "support/KilledAtRandom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace notaline::test {
namespace {

using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

constexpr int Kills = 100;

std::string BigEndian32(std::size_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

CliRun SaveDescription(const std::string& text, const std::string& path)
{
    return RunCli({"set", "--description", "--text", text, path});
}

TEST(HeifKilledSave, LeavesTheOldOrTheNewPhotoAndNothingBeside)
{
    TempDir dir;
    const std::string path = dir.file("photo.heic");
    MakeHeifPhoto(path, HeifLayout::EditorBoth);
    // A few megabytes in a free box behind the picture, so that copying and
    // flushing the photo take a measurable while.
    const std::size_t padding = 4 * 1024 * 1024;
    WriteBytes(path, ReadBytes(path) + BigEndian32(padding + 8) + "free" + std::string(padding, '\0'));

    const std::string texts[2] = {"The first description", "The second, longer description"};
    std::string contents[2];
    Clock::duration longest{};
    for (int i = 0; i < 4; ++i) {
        const auto start = Clock::now();
        const CliRun save = SaveDescription(texts[i % 2], path);
        longest = std::max(longest, Clock::now() - start);
        ASSERT_EQ(save.ExitCode, 0) << save.Err;
        contents[i % 2] = ReadBytes(path);
    }
    ASSERT_NE(contents[0], contents[1]);
    const auto which = [&](const std::string& bytes) {
        return bytes == contents[0] ? 0 : bytes == contents[1] ? 1 : -1;
    };
    int state = 1;
    KillDelays delays(std::chrono::duration_cast<std::chrono::microseconds>(longest));
    for (int kill = 0; kill < Kills; ++kill) {
        const std::chrono::microseconds delay = delays.Next();
        RunCliKilledAfter({"set", "--description", "--text", texts[1 - state], path}, delay);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
        int found = which(ReadBytes(path));
        ASSERT_NE(found, -1) << "the photo is damaged";
        std::vector<std::string> names = FolderNames(dir.path());
        if (names.size() == 2 && names[0].starts_with(".photo.heic.notaline.")) {
            // Around the swap of names, a whole copy of the other content
            // lies beside the photo; the next save removes it.
            ASSERT_EQ(which(ReadBytes(dir.file(names[0]))), 1 - found) << "the hidden file is not whole";
            const CliRun save = SaveDescription(texts[1 - found], path);
            ASSERT_EQ(save.ExitCode, 0) << save.Err;
            found = 1 - found;
            ASSERT_EQ(which(ReadBytes(path)), found);
            names = FolderNames(dir.path());
        }
        ASSERT_THAT(names, ElementsAre("photo.heic")) << "a file was left beside the photo";
        state = found;
    }
}

}  // namespace
}  // namespace notaline::test
