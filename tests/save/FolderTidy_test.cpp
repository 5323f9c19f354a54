// SPDX-License-Identifier: MIT
#include "save/FolderTidy.h"
#include "support/MinimalJpeg.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::set<std::string> Names(const TempDir& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// What killed saves leave is tidied; files that only look like ours, by
// their name or by their content, are the user's and stay.
TEST(FolderTidy, RemovesAndPutsBackOnlyWhatOurSavesLeft)
{
    TempDir dir;
    const std::string jpeg = test::MinimalJpeg;
    dir.write("kept.jpg", jpeg);
    dir.write(".kept.jpg.notaline.Ab12Cd", jpeg);                     // a copy that never took its name
    dir.write(".gone.jpg.notaline-old.Xy34Zw", jpeg);                 // a photo set aside, its name free
    dir.write(".kept.jpg.bak.notaline.Qq0000", "");                   // a backup killed before its first write
    dir.write(".kept.jpg.notaline.Zz0000", std::string(5000, '\0'));  // a power cut lost its writes
    dir.write(".kept.jpg.notaline.Yy0000", "stale bytes");            // a power cut left it whatever its blocks held
    const std::set<std::string> users = {
        ".ideas.notaline.draft1",      // no photo's name
        ".plan.notaline.v2024a",       // idem
        ".x.notaline-old.abcdef",      // idem, a set-aside shape
        ".y.jpg.notaline.abcdef",      // a photo's name, but no JPEG inside
        ".z.jpg.notaline.abcdefg",     // one letter too many
        ".w.jpg.notaline-old.abc_ef",  // a letter outside our alphabet
    };
    for (const std::string& name : users)
        dir.write(name, name == ".y.jpg.notaline.abcdef" ? "notes" : jpeg);

    const std::set<std::string> before = Names(dir);
    const std::vector<AbandonedFile> listed = TidyFolder(dir.path().string(), true);
    EXPECT_EQ(Names(dir), before);  // a dry run changes nothing
    ASSERT_EQ(listed.size(), 5U);
    EXPECT_EQ(listed[0].Name, ".gone.jpg.notaline-old.Xy34Zw");
    EXPECT_EQ(listed[0].PutBackAs, "gone.jpg");

    EXPECT_EQ(TidyFolder(dir.path().string(), false).size(), 5U);
    std::set<std::string> expected = users;
    expected.insert({"kept.jpg", "gone.jpg"});
    EXPECT_EQ(Names(dir), expected);
    EXPECT_EQ(test::ReadBytes(dir.file("gone.jpg")), jpeg);
}

// A photo set aside by a save that a power cut stopped after the new file
// took the name is removed only when the photo under the name is whole;
// when what the cut left there is damaged, the old one goes back over it.
TEST(FolderTidy, PutsASetAsidePhotoBackOverOneAPowerCutDamaged)
{
    const std::string old = test::JpegWithComment("old");
    const std::string saved = test::JpegWithComment("new");
    std::string zeroBlock = saved + std::string(8192, 'x') + "\xFF\xD9";
    zeroBlock.replace(4096, 4096, 4096, '\0');
    struct Case {
        const char* what;
        std::string named;
        bool oldGoesBack;
    };
    const Case cases[] = {
        {"whole", saved, false},
        {"all zeros", std::string(saved.size(), '\0'), true},
        {"empty", "", true},
        {"cut short", saved.substr(0, saved.size() / 2), true},
        {"a block of zeros", zeroBlock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("p.jpg", c.named);
        dir.write(".p.jpg.notaline-old.Ab12Cd", old);

        const std::vector<AbandonedFile> listed = TidyFolder(dir.path().string(), true);
        ASSERT_EQ(listed.size(), 1U);
        EXPECT_EQ(listed[0].PutBackAs.has_value(), c.oldGoesBack);
        TidyFolder(dir.path().string(), false);
        EXPECT_EQ(Names(dir), std::set<std::string>{"p.jpg"});
        EXPECT_EQ(test::ReadBytes(dir.file("p.jpg")), c.oldGoesBack ? old : c.named);
    }
}

}  // namespace
}  // namespace notaline
