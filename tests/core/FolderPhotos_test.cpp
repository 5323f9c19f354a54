// SPDX-License-Identifier: MIT
#include "core/FolderPhotos.h"

#include "core/NaturalOrder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;

// Covers the order of photo names and the steps from one photo to its neighbours in a folder.
// NaturallyBefore is tried by itself on lists of names; the other tests fill a temporary folder
// and ask FolderPhotos what lies beside a path. Each FolderPhotos made here sees the folder as it
// is at that moment, so the tests make a new one after a change.
TEST(NaturallyBefore, NumbersCountAsNumbersAndCaseIsIgnored)
{
    // Each list is in the order a file manager shows it.
    const std::vector<std::vector<std::string>> orders = {
        {"a1", "a2", "a10", "B3", "b20", "c"},
        {"IMG_9.jpg", "IMG_10.jpg", "img_11.JPG", "IMG_100.jpg"},
        {"2024-1-5.jpg", "2024-01-06.jpg", "2024-1-10.jpg"},
        {"Photo 2.jpg", "photo.jpg", "photo1.jpg"},  // a blank and a dot come before digits
        {"0.jpg", "00001.jpg", "1.jpg", "99999999999999999999998.jpg", "99999999999999999999999.jpg"},
        {"A1.jpg", "a01.jpg", "a1.jpg"},  // equal but for case or zeros: byte order decides
    };
    // Sorting starts from the reversed list, so the comparison has to do the work. Names equal but
    // for case or zeros still need a fixed order, or the result would not be unique. The long
    // numbers have 23 digits, more than a 64-bit integer can hold.
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        std::vector<std::string> shuffled(order.rbegin(), order.rend());
        std::sort(shuffled.begin(), shuffled.end(), NaturallyBefore);
        EXPECT_EQ(shuffled, order);
    }
}

class FolderPhotosTest : public ::testing::Test {
protected:
    // The file is left empty, since the listing goes by name and kind of file and not by content.
    std::string Photo(const std::string& name)
    {
        const std::string path = dir.file(name);
        WriteBytes(path, "");
        return path;
    }

    TempDir dir;
};

TEST_F(FolderPhotosTest, StepsThroughTheJpegFamilyInNaturalOrderAndStopsAtTheEnds)
{
    for (const char* name : {"a10.jfif", "a2.JPEG", "B3.Jpe", "a1.jpg", "notes.txt", "scan.png", "x.jpg.bak"})
        Photo(name);
    // A folder with a photo's extension is no photo. Of the two links, the one whose target exists
    // counts and the dangling one does not.
    fs::create_directory(dir.file("folder.jpg"));
    fs::create_symlink("a1.jpg", dir.file("link.jpg"));
    fs::create_symlink("gone.jpg", dir.file("broken.jpg"));

    const std::vector<std::string> expected = {"a1.jpg", "a2.JPEG", "a10.jfif", "B3.Jpe", "link.jpg"};
    std::vector<std::string> forward = {"a1.jpg"};
    // The loop ends when there is nothing beyond the last photo; if stepping wrapped around, it
    // would never end.
    while (auto next = FolderPhotos(dir.file(forward.back())).Beside(Step::Next))
        forward.push_back(fs::path(*next).filename().string());
    EXPECT_EQ(forward, expected);
    std::vector<std::string> backward = {"link.jpg"};
    while (auto previous = FolderPhotos(dir.file(backward.back())).Beside(Step::Previous))
        backward.push_back(fs::path(*previous).filename().string());
    EXPECT_EQ(backward, std::vector<std::string>(expected.rbegin(), expected.rend()));

    const FolderPhotos third(dir.file("a10.jfif"));
    // Positions count from 1: a10.jfif is third of the five.
    EXPECT_EQ(third.Position(), 3u);
    EXPECT_EQ(third.Count(), 5u);
    EXPECT_EQ(third.Beside(Step::Next), dir.file("B3.Jpe"));
}

TEST_F(FolderPhotosTest, SeesPhotosAddedOrRemovedAndStepsOnFromOneThatHasGone)
{
    Photo("1.jpg");
    const std::string second = Photo("2.jpg");
    Photo("4.jpg");

    // Made after 4.jpg, yet found between 2.jpg and 4.jpg, as the order comes from the names.
    Photo("3.jpg");
    EXPECT_EQ(FolderPhotos(second).Beside(Step::Next), dir.file("3.jpg"));

    fs::remove(second);
    // The path is no longer in the folder, so its position is 0 and the count covers the remaining
    // 1, 3 and 4. The neighbours are those of the place where 2.jpg would sort.
    const FolderPhotos gone(second);
    EXPECT_EQ(gone.Position(), 0u);
    EXPECT_EQ(gone.Count(), 3u);
    EXPECT_EQ(gone.Beside(Step::Next), dir.file("3.jpg"));
    EXPECT_EQ(gone.Beside(Step::Previous), dir.file("1.jpg"));
}

TEST_F(FolderPhotosTest, ARelativePathStaysRelativeAndAnUnreadableFolderRaises)
{
    Photo("a.jpg");
    Photo("b.jpg");
    // The working directory belongs to the whole process and must be put back for later tests. Use
    // EXPECT in between: a failing ASSERT would return before that.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_EQ(FolderPhotos("a.jpg").Beside(Step::Next), "b.jpg");
    // The "./" is kept as the caller wrote it, neither dropped nor made absolute.
    EXPECT_EQ(FolderPhotos("./b.jpg").Beside(Step::Previous), "./a.jpg");
    fs::current_path(before);

    try {
        // The constructor itself reads the folder, so the error comes before any step is asked
        // for.
        FolderPhotos photos(dir.file("missing/a.jpg"));
        FAIL() << "no error";
    } catch (const std::exception& error) {
        // rfind with position 0 tests for a prefix; the system's reason follows and is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open folder \"" + dir.file("missing") + "\". ", 0), 0u)
            << error.what();
    }
}

}  // namespace
}  // namespace notaline
