// SPDX-License-Identifier: MIT
// notaline-cli killed with SIGKILL at random moments of a save: afterwards the
// photo is byte for byte the old or the new file, and nothing lies beside it
// but, when the kill falls between the naming of the new file and the swap
// of names, that file with the whole new content, or, when it falls between
// the swap and the removal of the old file's hidden name, the old file: the
// next save removes either.
#include "PhotoPair.h"

#include "support/CliProcess.h"
#include "support/KilledAtRandom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace notaline::test {
namespace {

using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;

constexpr int Kills = 200;

// A whole save by a fresh process, from its start to its end, the longest of
// a few: the span the kills are spread over.
std::chrono::microseconds MeasureSave(const std::string& path, const PhotoPair& photo, int& state)
{
    Clock::duration longest{};
    for (int i = 0; i < 3; ++i) {
        state = 1 - state;
        const auto start = Clock::now();
        const CliRun save = RunCli({"set", "--text", photo.Text[state], path});
        longest = std::max(longest, Clock::now() - start);
        EXPECT_EQ(save.ExitCode, 0) << save.Err;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(longest);
}

TEST(CrashConsistency, SaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNothingBeside)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    // A few megabytes, so that writing and flushing take a measurable while.
    const PhotoPair photo = MakePhotoPair(path, 3000, 2000);
    int state = 0;
    KillDelays delays(MeasureSave(path, photo, state));
    ASSERT_EQ(photo.Which(ReadBytes(path)), state);

    int endedOld = 0;
    int endedNew = 0;
    int killedAroundTheSwap = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const std::chrono::microseconds delay = delays.Next();
        RunCliKilledAfter({"set", "--text", photo.Text[1 - state], path}, delay);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
        int found = photo.Which(ReadBytes(path));
        ASSERT_NE(found, -1) << "the photo is damaged";
        std::vector<std::string> names = FolderNames(dir.path());
        (found == state ? endedOld : endedNew)++;
        const std::string_view hiddenName = ".photo.jpg.notaline.XXXXXX";
        if (names.size() == 2 && names[0].starts_with(".photo.jpg.notaline.") && names[0].size() == hiddenName.size()) {
            // The two moments Linux gives no way to close: the new file has
            // just been given its hidden name, and the swap that puts it in
            // the photo's place has not yet happened; or the swap has
            // happened, and the old file's hidden name is not yet removed.
            // The kill leaves a whole copy of the other content beside a
            // whole photo, and the next save, finding no saver holding it,
            // removes it.
            ASSERT_EQ(photo.Which(ReadBytes(dir.file(names[0]))), 1 - found)
                << "the hidden file is not the whole other content";
            ++killedAroundTheSwap;
            // A save that changes the photo: one of the same text would be
            // skipped, and leave the folder as it is.
            const CliRun save = RunCli({"set", "--text", photo.Text[1 - found], path});
            ASSERT_EQ(save.ExitCode, 0) << save.Err;
            ASSERT_EQ(photo.Which(ReadBytes(path)), 1 - found);
            names = FolderNames(dir.path());
            found = 1 - found;
        }
        ASSERT_THAT(names, ElementsAre("photo.jpg")) << "a file was left beside the photo";
        state = found;
    }
    std::printf(
        "%d kills within %lld us (seed %u): %d left the old file, %d the new one; "
        "%d of them came between the naming and the end of the swap\n",
        Kills, static_cast<long long>(delays.Span().count()), KillDelays::Seed, endedOld, endedNew,
        killedAroundTheSwap);
}

TEST(CrashConsistency, SaveOfAReadOnlyPhotoKilledAtAnyMomentLeavesItWhole)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    const PhotoPair photo = MakePhotoPair(path, 3000, 2000);
    int state = 0;
    KillDelays delays(MeasureSave(path, photo, state));

    for (int kill = 0; kill < Kills / 2; ++kill) {
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const std::chrono::microseconds delay = delays.Next();
        RunCliKilledAfter({"set", "--writable", "--text", photo.Text[1 - state], path}, delay);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay.count()) + " us");
        int found = photo.Which(ReadBytes(path));
        ASSERT_NE(found, -1) << "the photo is damaged";
        // The old file with its old mode, or the new one with the new mode.
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        ASSERT_EQ(status.st_mode & 07777, found == state ? 0444u : 0644u) << "found " << found;
        std::vector<std::string> names = FolderNames(dir.path());
        if (names.size() == 2) {  // killed around the swap, as above
            // A save that changes the photo: one of the same text would be
            // skipped, and leave the folder as it is.
            const CliRun save = RunCli({"set", "--text", photo.Text[1 - found], path});
            ASSERT_EQ(save.ExitCode, 0) << save.Err;
            names = FolderNames(dir.path());
            found = 1 - found;
        }
        ASSERT_THAT(names, ElementsAre("photo.jpg")) << "a file was left beside the photo";
        state = found;
    }
}

}  // namespace
}  // namespace notaline::test
