// SPDX-License-Identifier: MIT
#include "core/CollectionWalk.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs a CollectionWalk over a temporary folder and records what its three callbacks hand over.
// Each file found is noted, opened and read through the walk's own handle, and then the meanwhile
// hook runs, so a test can change the tree between two files. The records grow with each call and
// are not cleared, so a test calls Walk once and then checks them.
class CollectionWalkTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<std::string> found;
    std::vector<std::string> failed;
    std::vector<std::string> skipped;
    // What each file found held, read through what the walk handed over.
    std::vector<std::string> read;
    // Runs after each file found: another program at work during the walk.
    std::function<void(const std::string& found)> meanwhile = [](const std::string&) {};

    std::string At(std::string_view name) const { return dir.file(name); }

    // A file that holds its own name, so that a read tells which file it was.
    void File(std::string_view name)
    {
        fs::create_directories(fs::path(At(name)).parent_path());
        WriteBytes(At(name), name);
    }

    // The paths found, relative to the test folder.
    std::vector<std::string> Walk(bool recursive, const std::vector<std::string>& paths)
    {
        CollectionWalk walk(
            recursive,
            [this](const FileInFolder& file) {
                found.push_back(Relative(file.Path));
                // An open that waits could hang if the name had become a pipe without a writer.
                const FileDescriptor opened = OpenForReading(file, FileDescriptor::Waiting::NonBlocking);
                struct stat status {};
                // A file that cannot be opened, or is not a regular one, is left out of the
                // contents read, so this list can be shorter than the list of files found.
                if (opened.valid() && opened.Status(status) && S_ISREG(status.st_mode))
                    read.push_back(opened.ReadToEnd());
                // Comes after the read, so a change made here affects only what the walk does
                // next.
                meanwhile(found.back());
            },
            [this](const std::string& folder, const std::string& message) {
                failed.push_back(Relative(folder) + ": " + message);
            },
            [this](const std::string& link) { skipped.push_back(Relative(link)); });
        // One walk object takes all the paths, which lets it recognise a file already found under
        // an earlier path.
        for (const std::string& path : paths)
            walk.Walk(At(path));
        return found;
    }

private:
    // Cuts off the test folder and the slash after it. The path must lie below that folder: for
    // the folder itself the start would be past the end and substr would throw.
    std::string Relative(const std::string& path) const { return path.substr(dir.path().string().size() + 1); }
};

TEST_F(CollectionWalkTest, WalksDepthFirstInByteOrderTakingOnlyJpegFiles)
{
    // Beside the accepted endings in mixed case stand names that must be left out: other types, a
    // hidden file, a file in a hidden folder, and "jpg" without a dot.
    for (const char* name :
         {"p/b.jpg", "p/B.JPG", "p/a/z.Jpg", "p/a.jpg", "p/\xc3\xa9.jpg", "p/notes.txt", "p/raw.cr2", "p/d.jpeg",
          "p/e.JFIF", "p/f.jpe", "p/g.jpg.bak", "p/.hidden.jpg", "p/.cache/c.jpg", "p/jpg", "p/c/d/e.jpg"})
        File(name);
    fs::create_directory(At("p/folder.jpg"));
    fs::create_symlink("b.jpg", At("p/link.jpg"));
    // A link without a target is passed over silently: it shows up neither as failed nor as
    // skipped.
    fs::create_symlink("missing.jpg", At("p/broken.jpg"));
    // Leads back up to p, so following links to folders inside the tree would walk in a circle.
    // The next link would make e.jpg turn up under p/a first.
    fs::create_symlink("..", At("p/c/loop"));
    fs::create_symlink("../c", At("p/a/to-c"));

    // Names are compared folder by folder, not as whole paths: "a" sorts before "a.jpg", so
    // p/a/z.Jpg comes first, although '.' is a lower byte than '/'. Capital B precedes a, and the
    // bytes of the accented name come last.
    EXPECT_THAT(Walk(true, {"p"}), ElementsAre("p/B.JPG", "p/a/z.Jpg", "p/a.jpg", "p/b.jpg", "p/c/d/e.jpg", "p/d.jpeg",
                                               "p/e.JFIF", "p/f.jpe", "p/\xc3\xa9.jpg"));
    EXPECT_THAT(failed, IsEmpty());
    EXPECT_THAT(skipped, IsEmpty());
}

TEST_F(CollectionWalkTest, WithoutRecursionEveryPathIsAFile)
{
    File("p/a.jpg");

    // Without recursion nothing is checked or listed: even a folder and a missing file are handed
    // on as they were given.
    EXPECT_THAT(Walk(false, {"p", "p/a.jpg", "p/missing.jpg"}), ElementsAre("p", "p/a.jpg", "p/missing.jpg"));
}

TEST_F(CollectionWalkTest, EachFileIsFoundOnceUnderTheFirstNameThatLeadsToIt)
{
    for (const char* name : {"p/a.jpg", "p/m.jpg", "p/z.jpg", "p/q/b.jpg", "other/c.jpg"})
        File(name);
    fs::create_symlink("z.jpg", At("p/l-to-z.jpg"));          // before its target in the walk
    fs::create_symlink("a.jpg", At("p/l-to-a.jpg"));          // after its target
    fs::create_hard_link(At("p/m.jpg"), At("p/n-hard.jpg"));  // a second name of the same file
    // A link to a folder is entered when it is given as a path itself, unlike one met inside a
    // tree.
    fs::create_symlink(At("other"), At("other-link"));

    // p/q/b.jpg is named first, so walking p/q and p does not give it again. The link l-to-z.jpg
    // yields to the real name z.jpg even though it sorts earlier, and other/c.jpg was already
    // found through other-link.
    EXPECT_THAT(Walk(true, {"p/q/b.jpg", "p/q", "p", "p/a.jpg", "p/q", "other-link", "other/c.jpg", "p/z.jpg"}),
                ElementsAre("p/q/b.jpg", "p/a.jpg", "p/m.jpg", "p/z.jpg", "other-link/c.jpg"));
    EXPECT_THAT(skipped, IsEmpty());
}

TEST_F(CollectionWalkTest, ALinkToAFileOutsideTheTreeIsSkippedAndToldOf)
{
    File("p/sub/x.jpg");
    File("outside/secret.jpg");
    // Leads to a file inside the tree, which the walk finds under its own name, so this link is
    // not reported as skipped.
    fs::create_symlink("sub/x.jpg", At("p/in.jpg"));
    fs::create_symlink("../outside/secret.jpg", At("p/out.jpg"));
    fs::create_symlink(At("outside/secret.jpg"), At("p/sub/absolute.jpg"));
    fs::create_symlink("outside/secret.jpg", At("named.jpg"));

    EXPECT_THAT(Walk(true, {"p", "named.jpg"}), ElementsAre("p/sub/x.jpg", "named.jpg"));
    EXPECT_THAT(skipped, ElementsAre("p/out.jpg", "p/sub/absolute.jpg"));
    EXPECT_THAT(read, ElementsAre("p/sub/x.jpg", "outside/secret.jpg"));  // a name given is followed
}

// Another program swaps part of the tree for a way out of it while the walk
// runs: right after the walk has found p/a.jpg, or p/b/x.jpg.
struct Swap {
    const char* what;
    const char* after;
    // Gets the test folder itself, not p, so that it can reach the folder outside the tree as
    // well.
    std::function<void(const fs::path& root)> swap;
    std::vector<std::string> found;
    std::vector<std::string> read;
};

class WalkDuringSwap : public CollectionWalkTest, public ::testing::WithParamInterface<Swap> {};

const Swap Swaps[] = {
    {"a folder listed, then swapped for a link out of the tree",
     "p/a.jpg",
     [](const fs::path& root) {
         fs::rename(root / "p/b", root / "away");
         fs::create_directory_symlink(root / "outside", root / "p/b");
     },
     {"p/a.jpg", "p/c.jpg"},
     {"p/a.jpg", "p/c.jpg"}},
    {"a folder listed, then swapped for another folder",
     "p/a.jpg",
     [](const fs::path& root) {
         fs::rename(root / "p/b", root / "away");
         // The replacement is a real folder with files of the same names, so neither a link check
         // nor the names can tell it from the one listed.
         fs::rename(root / "outside", root / "p/b");
     },
     {"p/a.jpg", "p/c.jpg"},
     {"p/a.jpg", "p/c.jpg"}},
    {"a folder being walked, swapped for a link out of the tree",
     "p/b/x.jpg",
     [](const fs::path& root) {
         fs::rename(root / "p/b", root / "away");
         fs::create_directory_symlink(root / "outside", root / "p/b");
     },
     // Its files are still those of the folder listed, wherever it now is.
     {"p/a.jpg", "p/b/x.jpg", "p/b/y.jpg", "p/c.jpg"},
     {"p/a.jpg", "p/b/x.jpg", "p/b/y.jpg", "p/c.jpg"}},
    {"a file listed, then swapped for a link out of the tree",
     "p/b/x.jpg",
     [](const fs::path& root) {
         // The name y.jpg was already listed, so it is still found, but opening it must not follow
         // the new link. That is why it is missing from the contents read.
         fs::remove(root / "p/b/y.jpg");
         fs::create_symlink(root / "outside/y.jpg", root / "p/b/y.jpg");
     },
     {"p/a.jpg", "p/b/x.jpg", "p/b/y.jpg", "p/c.jpg"},
     {"p/a.jpg", "p/b/x.jpg", "p/c.jpg"}},
};

TEST_P(WalkDuringSwap, NothingOutsideTheTreeIsFoundOrRead)
{
    const Swap& swap = GetParam();
    for (const char* name : {"p/a.jpg", "p/b/x.jpg", "p/b/y.jpg", "p/c.jpg", "outside/x.jpg", "outside/y.jpg"})
        File(name);
    meanwhile = [&](const std::string& file) {
        if (file == swap.after)
            swap.swap(dir.path());
    };
    // A folder swapped before the walk entered it is not entered.
    std::vector<std::string> failures;
    // Compared as a string_view because == on two char pointers would compare addresses. These
    // cases swap p/b after it was listed in p but before it was entered, which the walk must
    // report; the later swaps cause no failure.
    if (std::string_view(swap.after) == "p/a.jpg")
        failures.push_back("p/b: Cannot open folder \"" + At("p/b")
                           + "\". Another program replaced it during the walk");

    EXPECT_THAT(Walk(true, {"p"}), ElementsAreArray(swap.found));
    EXPECT_THAT(read, ElementsAreArray(swap.read));
    EXPECT_THAT(failed, ElementsAreArray(failures));
}

INSTANTIATE_TEST_SUITE_P(Swaps, WalkDuringSwap, ::testing::ValuesIn(Swaps));

TEST_F(CollectionWalkTest, AFolderThatCannotBeListedIsReportedAndTheRestWalked)
{
    File("p/a.jpg");
    File("p/b/c.jpg");
    File("p/d.jpg");
    fs::permissions(At("p/b"), fs::perms::none);
    std::error_code refused;
    // Tries the listing first, since root can read a folder whatever its permissions and the
    // failure expected below would then not occur.
    fs::directory_iterator listing(At("p/b"), refused);
    if (!refused)
        GTEST_SKIP() << "this user reads a folder without permissions (root)";

    EXPECT_THAT(Walk(true, {"p"}), ElementsAre("p/a.jpg", "p/d.jpg"));
    EXPECT_THAT(failed, ElementsAre("p/b: Cannot open folder \"" + At("p/b") + "\". Permission denied"));
}

}  // namespace
}  // namespace notaline
