// SPDX-License-Identifier: MIT
#include "core/Settings.h"

#include "platform/Error.h"
#include "support/ErrorMessage.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Pins down how the settings file is read and written, on files in temporary folders and, for its
// location, on the path alone. Reading gives a Settings, with a default or a limit in place of a
// value that cannot be used; writing merges the values into whatever the file already holds. This
// text is the whole file written from the defaults, so a new setting or another default changes
// it.
const char* const CreatedFile =
    "[Section]\nSplit=40\nBackup=0\nDate=1\nShow=1\nReadOnly=1\nAlsoDescription=0\nLegacyCodePage=0\n";

TEST(Settings, WithoutAFileDefaultsApplyAndTheWriteCreatesIt)
{
    TempDir dir;
    const std::string path = dir.file("config/notaline.ini");
    const Settings settings = ReadSettings(path);
    EXPECT_EQ(settings.Split, 40);
    EXPECT_FALSE(settings.Backup);
    EXPECT_TRUE(settings.Date);
    EXPECT_TRUE(settings.Show);
    EXPECT_TRUE(settings.ReadOnly);
    EXPECT_FALSE(settings.AlsoDescription);

    WriteSettings(path, settings);
    EXPECT_EQ(ReadBytes(path), CreatedFile);
}

TEST(Settings, ValuesReadByTheIntegerRulesAndSplitHeldToTheDividersRange)
{
    // 40 is both the default and the lowest height, so text that is no integer (80px) and numbers
    // below the range (10, -5) end alike. 309 is held to the upper limit, 308.
    const struct {
        const char* split;
        int expected;
    } splits[] = {
        {"105", 105}, {"0x50", 80}, {"$50", 80}, {" 80", 80},  {"80px", 40},      {"abc", 40},
        {"", 40},     {"10", 40},   {"-5", 40},  {"309", 308}, {"$FFFFFFFF", 40},
    };
    TempDir dir;
    const std::string path = dir.file("notaline.ini");
    for (const auto& c : splits) {
        WriteBytes(path, std::string("[Section]\nSplit=") + c.split + "\n");
        EXPECT_EQ(ReadSettings(path).Split, c.expected) << "Split=" << c.split;
    }

    // Only a number equal to zero turns Show off. The word false is no integer, so the default,
    // true, stays.
    const struct {
        const char* show;
        bool expected;
    } shows[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"false", true}, {"$0", false}};
    for (const auto& c : shows) {
        WriteBytes(path, std::string("[Section]\r\nShow=") + c.show + "\r\n");
        EXPECT_EQ(ReadSettings(path).Show, c.expected) << "Show=" << c.show;
    }
}

TEST(Settings, MissingReadOnlyIsTrue)
{
    TempDir dir;
    const std::string path = dir.file("notaline.ini");
    WriteBytes(path, "[Section]\nSplit=100\nBackup=1\nDate=0\nShow=0\n");
    const Settings settings = ReadSettings(path);
    EXPECT_EQ(settings.Split, 100);
    EXPECT_TRUE(settings.Backup);
    EXPECT_FALSE(settings.Date);
    EXPECT_FALSE(settings.Show);
    EXPECT_TRUE(settings.ReadOnly);
}

TEST(Settings, WriteKeepsEverythingElseTheFileHolds)
{
    TempDir dir;
    const std::string path = dir.file("notaline.ini");
    WriteBytes(path, "; mine\r\n[Section]\r\nsplit=10\r\nColour=red\r\n\r\n[Other]\r\nSplit=7\r\n");
    // The fields are set by position: Split, Backup, Date, Show, ReadOnly. The lower-case split
    // line is replaced where it stands, missing keys go to the end of their section before its
    // blank line, and the Split of [Other] stays 7.
    WriteSettings(path, Settings{200, true, false, true, false});
    EXPECT_EQ(ReadBytes(path),
              "; "
              "mine\n[Section]\nSplit=200\nColour=red\nBackup=1\nDate=0\nShow=1\nReadOnly=0\nAlsoDescription="
              "0\nLegacyCodePage=0\n\n"
              "[Other]\n"
              "Split=7\n");
}

TEST(Settings, LegacyCodePageIsOneThatIconvHasOrNone)
{
    // A hexadecimal value is accepted too: $4E4 is 4 * 256 + 14 * 16 + 4 = 1252.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"1251", 1251}, {"932", 932}, {"$4E4", 1252}, {"0", 0},
        {"", 0},        {"1251x", 0}, {"1140", 0},  // EBCDIC: its line breaks are no ASCII
        {"65001", 0},   {"99999", 0}, {"-1252", 0},   {"12", 0},
    };
    TempDir dir;
    const std::string path = dir.file("notaline.ini");
    for (const auto& c : cases) {
        WriteBytes(path, std::string("[Section]\nLegacyCodePage=") + c.value + "\n");
        const Settings settings = ReadSettings(path);
        EXPECT_EQ(settings.LegacyCodePage, c.expected) << "LegacyCodePage=" << c.value;
        // Writing back what was read must not change what the next read gives, for refused values
        // as well.
        WriteSettings(path, settings);
        EXPECT_EQ(ReadSettings(path).LegacyCodePage, c.expected) << "LegacyCodePage=" << c.value;
    }
}

TEST(Settings, AFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    // A regular file where the path needs a folder makes the write fail.
    WriteBytes(dir.file("plain"), "");
    const std::string path = dir.file("plain/notaline.ini");
    EXPECT_EQ(test::ErrorMessage([&] { WriteSettings(path, Settings{}); }), "Unable to write to " + path);
}

TEST(Settings, FileLivesInTheUsersConfigFolder)
{
    test::ScopedEnvironment config{"XDG_CONFIG_HOME", "/tmp/cfg"};
    EXPECT_EQ(SettingsFilePath(), "/tmp/cfg/notaline.ini");
}

}  // namespace
}  // namespace notaline
