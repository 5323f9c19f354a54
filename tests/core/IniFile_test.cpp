// SPDX-License-Identifier: MIT
#include "core/IniFile.h"

#include "platform/Error.h"
#include "support/ErrorMessage.h"
#include "support/KilledAtRandom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace notaline {
namespace {

using test::FolderNames;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;

// Covers the settings file from the parsing of a number to a save cut short by a kill. IniFile
// works on text in memory: it is built from a string or by Load, read and changed by section and
// key, and reaches the disk with Save. The save tests look at the folder as well as the file,
// since no helper file may stay behind. The kill test repeats saves in the same way and accepts
// just the two whole texts as a result.
TEST(ParseProfileInteger, ReadsValuesByTheIntegerRules)
{
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Hexadecimal values fill 32 bits and wrap into the sign: $FFFFFFFF is -1, and -$80000000
    // stays at the minimum. Decimal ones must fit, so 2147483648 reads as nothing. Leading zeros
    // do not count towards the size, which lets $0000000000FF through while $100000000 fails.
    // Blanks may lead but a tab may not, and the sign comes before the prefix.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"80", 80},
        {"  80", 80},
        {"+80", 80},
        {"  -80", -80},
        {"007", 7},
        {"$50", 80},
        {"x50", 80},
        {"X50", 80},
        {"0x50", 80},
        {"0X50", 80},
        {"$aF", 175},
        {" -$50", -80},
        {"+0x50", 80},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"$0000000000FF", 255},
        {"$80000000", min},
        {"-$80000000", min},
        {"2147483647", max},
        {"-2147483648", min},
        // Anything else reads as nothing.
        {"", {}},
        {" ", {}},
        {"80px", {}},
        {"px", {}},
        {"8 0", {}},
        {"1.5", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"$100000000", {}},
        {"--5", {}},
        {"+-5", {}},
        {"- 5", {}},
        {"-", {}},
        {"$", {}},
        {"0x", {}},
        {"$-5", {}},
        {"$G", {}},
        {"0x50h", {}},
        {"\t5", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileInteger(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(IniFile, ReadsKeysInAnyCaseWithBlanksAroundRemoved)
{
    const IniFile file(
        "Split=1\r\n"  // outside every section
        "; Split=2\n"
        "  [ section ]  \r\n"
        "  sPLIT =  0x50 \r\n"
        ";Show=0\n"
        "Show= 2\n"
        "Split=3\n"  // the first of two keys counts
        "Empty=\n"
        "[Other]\n"
        "Date=0\n"
        "[Section]\n"  // the first of two sections counts
        "Date=0\n");
    // ReadString returns the text as written, less the blanks around it; turning 0x50 into 80 is
    // left to ReadInteger.
    EXPECT_EQ(file.ReadString("Section", "Split"), "0x50");
    EXPECT_EQ(file.ReadInteger("Section", "Split", 40), 80);
    // Any number but 0 is true, here 2.
    EXPECT_TRUE(file.ReadBool("Section", "Show", false));
    EXPECT_EQ(file.ReadString("Section", "Empty"), "");
    // An empty value is a value for ReadString, but no number, so the default is returned.
    EXPECT_EQ(file.ReadInteger("Section", "Empty", 40), 40);
    // Date stands in the second [Section] alone, which is not looked at, so the default holds.
    EXPECT_TRUE(file.ReadBool("Section", "Date", true));
    EXPECT_FALSE(file.ReadBool("Other", "Date", true));
    EXPECT_EQ(file.ReadString("Missing", "Split"), std::nullopt);
}

TEST(IniFile, WritingChangesOnlyTheKeysWritten)
{
    IniFile file(
        "# a note\r\n"
        "[Section]\r\n"
        "split = 105\r\n"
        "Mine=kept\r\n"
        "\r\n"
        "[Other]\r\n"
        "Backup=1\r\n");
    // The section is found in any case, and the whole line is written anew with the key spelled as
    // in the call: "split = 105" becomes "Split=200".
    file.WriteInteger("SECTION", "Split", 200);
    // The Backup under [Other] is a different key and keeps its 1. The new one goes behind the
    // last key of its section, ahead of the blank line.
    file.WriteBool("Section", "Backup", false);
    file.WriteString("New", "Key", "v");
    // Line ends come out as \n throughout, even on lines that no write touched.
    EXPECT_EQ(file.Text(),
              "# a note\n"
              "[Section]\n"
              "Split=200\n"
              "Mine=kept\n"
              "Backup=0\n"
              "\n"
              "[Other]\n"
              "Backup=1\n"
              "[New]\n"
              "Key=v\n");
}

TEST(IniFileSave, ReplacesTheFileAndCreatesItsFolders)
{
    TempDir dir;
    // Neither a nor b exists yet; the first Save has to make both. The second one meets an
    // existing file.
    const std::string path = dir.file("a/b/settings.ini");
    IniFile file;
    file.WriteString("S", "K", "1");
    file.Save(path);
    EXPECT_EQ(ReadBytes(path), "[S]\nK=1\n");

    file.WriteString("S", "K", "2");
    file.Save(path);
    EXPECT_EQ(ReadBytes(path), "[S]\nK=2\n");
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("a/b")), {}), 1);
}

TEST(IniFileSave, ALinkStaysALink)
{
    TempDir dir;
    WriteBytes(dir.file("real.ini"), "[S]\nK=1\n");
    std::filesystem::create_symlink("real.ini", dir.file("link.ini"));
    IniFile file = *IniFile::Load(dir.file("link.ini"));
    file.WriteString("S", "K", "2");
    // The text must reach real.ini. A new file renamed over the path as given would put a plain
    // file in the link's place.
    file.Save(dir.file("link.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(ReadBytes(dir.file("real.ini")), "[S]\nK=2\n");
}

TEST(IniFileSave, FailureNamesTheFile)
{
    TempDir dir;
    WriteBytes(dir.file("plain"), "");
    std::filesystem::create_directory(dir.file("folder.ini"));
    // Two ways to fail: in the first path a plain file stands where a folder is needed, in the
    // second a folder has the name of the file to be written.
    for (const std::string& path : {dir.file("plain/sub/settings.ini"), dir.file("folder.ini")}) {
        EXPECT_EQ(test::ErrorMessage([&] { IniFile().Save(path); }), "Unable to write to " + path);
    }
    // The two entries are plain and folder.ini, both made by the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // no litter
}

TEST(IniFileSave, AKillAtAnyMomentLeavesTheOldOrTheNewFileAndNothingBeside)
{
    TempDir dir;
    const std::string path = dir.file("notaline.ini");
    // The texts differ greatly in length, so a half-written or mixed file matches neither.
    const std::string texts[] = {"[S]\nK=old\n", "[S]\nK=" + std::string(20000, 'n') + "\n"};
    const auto start = std::chrono::steady_clock::now();
    // These saves also leave a whole file in place before the first kill.
    for (const std::string& text : texts)
        IniFile(text).Save(path);
    // The time is measured so that the span handed on below suits the speed of the machine and its
    // disk.
    const auto twoSaves =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    // Odd and even rounds save different texts, so the saves keep switching between the two
    // contents.
    test::KillAtRandomMoments(
        100, 2 * twoSaves, [&](int round) { IniFile(texts[round % 2]).Save(path); },
        [&](int kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            // Read before any further save, while the file is still as the kill left it.
            const std::string now = ReadBytes(path);
            ASSERT_TRUE(now == texts[0] || now == texts[1]) << "the file is damaged";
            // A kill between the naming of the new file and its rename leaves
            // it, whole, under its hidden name; the next save removes it.
            const std::vector<std::string> names = FolderNames(dir.path());
            // The hidden name comes first in the list, which the lines below rely on.
            if (names.size() == 2) {
                ASSERT_TRUE(names[0].starts_with(".notaline.ini.notaline.")) << names[0];
                const std::string hidden = ReadBytes(dir.file(names[0]));
                ASSERT_TRUE(hidden == texts[0] || hidden == texts[1]);
                IniFile(texts[0]).Save(path);
            }
            // This stands outside the branch, so it also fails when a third name turns up or the
            // file is gone.
            ASSERT_THAT(FolderNames(dir.path()), ElementsAre("notaline.ini"));
        });
}

TEST(IniFileLoad, MissingFileIsEmptyAndUnreadableIsNothing)
{
    TempDir dir;
    // A missing file gives an IniFile without text, not an empty optional, so settings can be
    // written to it and saved. A path that exists but cannot be read gives nothing, which lets a
    // caller tell the two apart.
    EXPECT_EQ(IniFile::Load(dir.file("missing.ini"))->Text(), "");
    std::filesystem::create_directory(dir.file("folder.ini"));
    EXPECT_FALSE(IniFile::Load(dir.file("folder.ini")).has_value());
}

}  // namespace
}  // namespace notaline
