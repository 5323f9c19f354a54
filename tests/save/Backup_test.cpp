// SPDX-License-Identifier: MIT
#include "save/SavePhotos.h"
#include "support/ErrorMessage.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

// A backup is a backup or the save does not happen: whatever else holds the
// backup's name refuses the save, naming the backup, the photo untouched.
TEST(Backup, ANameTakenByAnythingButTheOwnersFileRefusesTheSave)
{
    struct Case {
        const char* taken;
        std::function<void(const std::string& backup)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& backup) { fs::create_directory(backup); }},
        {"a symbolic link", [](const std::string& backup) { fs::create_symlink("elsewhere.jpg", backup); }},
        {"a pipe", [](const std::string& backup) { ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0); }},
        // What a power cut leaves of a backup whose content never reached
        // the disk: neither the old photo nor anything to remove on a guess.
        {"a damaged backup, not a whole JPEG",
         [](const std::string& backup) { test::WriteBytes(backup, std::string(4096, '\0')); }},
        {"another user's file",
         [](const std::string& backup) {
             test::WriteBytes(backup, "theirs");
             ASSERT_EQ(::chown(backup.c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        if (::geteuid() != 0 && std::string(c.taken) == "another user's file")
            continue;  // only root hands a file to another user
        TempDir dir;
        const std::string photo = dir.write("p.jpg", test::MinimalJpeg);
        c.make(photo + ".bak");
        EXPECT_EQ(test::ErrorMessage([&] { SavePhoto(photo, "abc", {.Backup = true, .ReadOnly = std::nullopt}); }),
                  "Cannot create file \"" + photo + ".bak\". The backup's name is taken by " + c.taken);
        EXPECT_EQ(ReadBytes(photo), test::MinimalJpeg);
        EXPECT_EQ(test::FolderNames(dir.path()).size(), 2U);  // the photo and what holds the name
    }
}

// The oldest backup stays, whole; so does one as cut short as its photo
// (a camera's file without its end marker), which is no sign of damage.
TEST(Backup, AnOldBackupStaysAndTheSaveSaysSo)
{
    const std::string cutShort = test::MinimalJpeg.substr(0, test::MinimalJpeg.size() - 2);
    const std::pair<std::string, std::string> cases[] = {
        {test::MinimalJpeg, test::JpegWithComment("the oldest")},
        {cutShort, cutShort + "older"},
    };
    for (const auto& [photoBytes, oldBackup] : cases) {
        TempDir dir;
        const std::string photo = dir.write("p.jpg", photoBytes);
        dir.write("p.jpg.bak", oldBackup);
        EXPECT_THAT(SavePhoto(photo, "abc", {.Backup = true, .ReadOnly = std::nullopt}).Notices,
                    ::testing::ElementsAre(SaveNotice::OldBackupKept));
        EXPECT_EQ(ReadBytes(photo + ".bak"), oldBackup);
    }
}

}  // namespace
}  // namespace notaline
