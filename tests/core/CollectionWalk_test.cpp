// SPDX-License-Identifier: MIT
#include "core/CollectionWalk.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CollectionWalkTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<std::string> found;
    std::vector<std::string> failed;

    std::string At(std::string_view name) const { return dir.file(name); }

    void File(std::string_view name)
    {
        fs::create_directories(fs::path(At(name)).parent_path());
        WriteBytes(At(name), "x");
    }

    // The paths found, relative to the test folder.
    std::vector<std::string> Walk(bool recursive, const std::vector<std::string>& paths)
    {
        CollectionWalk walk(
            recursive, [this](const std::string& path) { found.push_back(Relative(path)); },
            [this](const std::string& folder, const std::string& message) {
                failed.push_back(Relative(folder) + ": " + message);
            });
        for (const std::string& path : paths)
            walk.Walk(At(path));
        return found;
    }

private:
    std::string Relative(const std::string& path) const { return path.substr(dir.path().string().size() + 1); }
};

TEST_F(CollectionWalkTest, WalksDepthFirstInByteOrderTakingOnlyJpegFiles)
{
    for (const char* name :
         {"p/b.jpg", "p/B.JPG", "p/a/z.Jpg", "p/a.jpg", "p/\xc3\xa9.jpg", "p/notes.txt", "p/raw.cr2", "p/d.jpeg",
          "p/e.JFIF", "p/f.jpe", "p/g.jpg.bak", "p/.hidden.jpg", "p/.cache/c.jpg", "p/jpg", "p/c/d/e.jpg"})
        File(name);
    fs::create_directory(At("p/folder.jpg"));
    fs::create_symlink("b.jpg", At("p/link.jpg"));
    fs::create_symlink("missing.jpg", At("p/broken.jpg"));
    fs::create_symlink("..", At("p/c/loop"));
    fs::create_symlink("../c", At("p/a/to-c"));

    EXPECT_THAT(Walk(true, {"p"}), ElementsAre("p/B.JPG", "p/a/z.Jpg", "p/a.jpg", "p/b.jpg", "p/c/d/e.jpg", "p/d.jpeg",
                                               "p/e.JFIF", "p/f.jpe", "p/\xc3\xa9.jpg"));
    EXPECT_THAT(failed, IsEmpty());
}

TEST_F(CollectionWalkTest, WithoutRecursionEveryPathIsAFile)
{
    File("p/a.jpg");

    EXPECT_THAT(Walk(false, {"p", "p/a.jpg", "p/missing.jpg"}), ElementsAre("p", "p/a.jpg", "p/missing.jpg"));
}

TEST_F(CollectionWalkTest, EachFileIsFoundOnceUnderTheFirstNameThatLeadsToIt)
{
    for (const char* name : {"p/a.jpg", "p/m.jpg", "p/z.jpg", "p/q/b.jpg", "other/c.jpg"})
        File(name);
    fs::create_symlink("z.jpg", At("p/l-to-z.jpg"));          // before its target in the walk
    fs::create_symlink("a.jpg", At("p/l-to-a.jpg"));          // after its target
    fs::create_hard_link(At("p/m.jpg"), At("p/n-hard.jpg"));  // a second name of the same file
    fs::create_symlink(At("other"), At("other-link"));

    EXPECT_THAT(Walk(true, {"p/q/b.jpg", "p/q", "p", "p/a.jpg", "p/q", "other-link", "other/c.jpg", "p/z.jpg"}),
                ElementsAre("p/q/b.jpg", "p/a.jpg", "p/l-to-z.jpg", "p/m.jpg", "other-link/c.jpg"));
}

TEST_F(CollectionWalkTest, AFolderThatCannotBeListedIsReportedAndTheRestWalked)
{
    File("p/a.jpg");
    File("p/b/c.jpg");
    File("p/d.jpg");
    fs::permissions(At("p/b"), fs::perms::none);
    std::error_code refused;
    fs::directory_iterator listing(At("p/b"), refused);
    if (!refused)
        GTEST_SKIP() << "this user reads a folder without permissions (root)";

    EXPECT_THAT(Walk(true, {"p"}), ElementsAre("p/a.jpg", "p/d.jpg"));
    EXPECT_THAT(failed, ElementsAre("p/b: Cannot open folder \"" + At("p/b") + "\". Permission denied"));
}

}  // namespace
}  // namespace notaline
