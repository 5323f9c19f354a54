// SPDX-License-Identifier: MIT
#include "support/CanonExif.h"
#include "support/CliProcess.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline::test {
namespace {

// A block of Canon's original decision data as the older bodies write it
// (version 2): FF FF FF FF, the version, a digest, one record.
const std::string DecisionData = std::string("\xFF\xFF\xFF\xFF\x02\0\0\0", 8) + std::string(20, '\x5A')
                                 + std::string("\x01\0\0\0", 4) + std::string(32, '\x3C');

// Where a camera puts its decision data: behind the picture, or (the 1D
// Mark III) at the end of the EXIF segment.
enum class DataPlace { BehindPicture, InExif };

// A Canon photo whose MakerNote points, from the start of the file, at the
// decision data.
std::string CanonPhoto(std::optional<std::string_view> comment, DataPlace place = DataPlace::BehindPicture)
{
    const auto build = [&](std::uint32_t dataAt) {
        CanonExif exif;
        exif.DecisionData = dataAt;
        const std::string payload = exif.Bytes() + (place == DataPlace::InExif ? DecisionData : "");
        const std::string app1 =
            "\xFF\xE1" + std::string{char((payload.size() + 2) >> 8), char(payload.size() + 2)} + payload;
        return JpegWithComment(comment, app1 + Picture);
    };
    if (place == DataPlace::InExif) {
        const std::string photo = build(0);
        return build(static_cast<std::uint32_t>(photo.find(DecisionData)));
    }
    const std::size_t dataAt = build(0).size();
    return build(static_cast<std::uint32_t>(dataAt)) + DecisionData;
}

// exiftool finds the data through the offset and checks its shape; the
// maker's verification kit reads it the same way.
std::string DecisionDataAsExiftoolReadsIt(const std::string& path)
{
    const CliRun run = RunProgram({"exiftool", "-b", "-OriginalDecisionData", path});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return run.Out;
}

TEST(DecisionData, FollowsItsDataWhenSegmentsComeGoOrGrow)
{
    if (RunProgram({"sh", "-c", "command -v exiftool"}).ExitCode != 0)
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    const std::string photo = dir.write("canon.jpg", CanonPhoto(std::nullopt));
    ASSERT_EQ(DecisionDataAsExiftoolReadsIt(photo), DecisionData);

    const std::vector<std::string> saves[] = {
        {"set", "--text", "a caption that moves the data", photo},
        {"set", "--text", "shorter", photo},
        {"remove", photo},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save[0] + " " + save[save.size() - 2]);
        const CliRun run = RunCli(save);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(DecisionDataAsExiftoolReadsIt(photo), DecisionData);
    }
    EXPECT_EQ(ReadBytes(photo), CanonPhoto(std::nullopt));

    // A description rebuilds the EXIF segment and adds an XMP one: the value
    // is patched in the rebuilt bytes.
    const CliRun described = RunCli({"set", "--description", "--text", "a caption", photo});
    ASSERT_EQ(described.ExitCode, 0) << described.Err;
    EXPECT_EQ(DecisionDataAsExiftoolReadsIt(photo), DecisionData);
}

// Data inside the EXIF segment keeps its place there when a description
// rebuilds the segment, the first time and when a later one replaces the
// directory the first wrote; the offset follows what comes and goes ahead.
TEST(DecisionData, FollowsItsDataInsideTheExifThroughDescriptions)
{
    if (RunProgram({"sh", "-c", "command -v exiftool"}).ExitCode != 0)
        GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    const std::string photo = dir.write("canon.jpg", CanonPhoto(std::nullopt, DataPlace::InExif));
    ASSERT_EQ(DecisionDataAsExiftoolReadsIt(photo), DecisionData);
    for (const char* text : {"a caption", "a longer caption that grows the directory", "short"}) {
        SCOPED_TRACE(text);
        const CliRun run = RunCli({"set", "--description", "--text", text, photo});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(DecisionDataAsExiftoolReadsIt(photo), DecisionData);
    }
}

}  // namespace
}  // namespace notaline::test
