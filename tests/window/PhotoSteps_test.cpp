// SPDX-License-Identifier: MIT
#include "EditorWindowTest.h"

#include "window/PicturePane.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Drives a shown editor window with keys, drops and close requests, and checks which photo it ends
// on, what it wrote and what it asked. The fixture makes photos in a folder of their own, and each
// test starts a window on one of them. Questions about unsaved text are collected in asked and
// answered from answer, messages are collected in shown, and the file dialog is replaced by chosen
// and chooserFolders. These have to be set before the key press that uses them. The last test
// gives the window different screen areas instead.
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

// The photos have a folder to themselves, so a place such as "1 of 4" counts just what the test
// put there.
class PhotoStepsTest : public EditorWindowTest {
protected:
    // A photo in the folder of photos whose comment is `comment`.
    std::string Photo(const std::string& name, const std::string& comment)
    {
        // Does nothing when the folder is already there. An existing photo of the same name is
        // overwritten, which lets a test restore one that a save has changed.
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        WriteBytes(path, JpegWithComment(comment));
        return path;
    }

    // Initialised from the base class's dir, which is constructed first. The folder itself does
    // not exist until the first call of Photo.
    std::string folder = dir.file("photos");
};

// Gives the widget the focus before the key, so that a shortcut is tried from where the user would
// be typing or clicking.
void PressCtrl(QWidget* focus, Qt::Key key)
{
    focus->setFocus();
    QTest::keyClick(focus, key, Qt::ControlModifier);
}

// The expected order is a1, a2, a10, B3: numbers compare by value and case is ignored. A plain
// character comparison would put B3 first and a10 before a2.
TEST_F(PhotoStepsTest, CtrlPageKeysStepThroughTheFolderInNaturalOrderFromAnyFocusAndStopAtTheEnds)
{
    for (const char* name : {"a10.jpg", "B3.JPG", "a2.jpg"})
        Photo(name, name);
    // Its bytes are a JPEG like the others, so leaving it out of the count of 4 shows that the
    // name's extension decides.
    Photo("notes.txt", "not a photo");
    auto form = StartShown({Photo("a1.jpg", "a1.jpg")});
    EXPECT_EQ(form->BottomBar->toolTip(), "1 of 4");

    std::vector<QString> captions;
    // Three presses reach B3.JPG from a1.jpg and the fourth has nowhere to go, hence the name
    // twice in the expected list. The casts give the list one element type, which the range-for
    // needs to deduce it.
    for (QWidget* focus : {(QWidget*)form->CommentBox, (QWidget*)form->SaveButton, (QWidget*)form->BackupBox,
                           (QWidget*)form->CommentBox}) {
        PressCtrl(focus, Qt::Key_PageDown);
        captions.push_back(form->windowTitle());
    }
    EXPECT_EQ(captions, (std::vector<QString>{"a2.jpg", "a10.jpg", "B3.JPG", "B3.JPG"}));
    // The comment was written without a line end; the text box shows it with one added.
    EXPECT_EQ(form->CommentBox->toPlainText(), "B3.JPG\n");
    EXPECT_EQ(form->BottomBar->toolTip(), "4 of 4");

    captions.clear();
    for (int i = 0; i < 4; ++i) {
        PressCtrl(form->ShowImageBox, Qt::Key_PageUp);
        captions.push_back(form->windowTitle());
    }
    EXPECT_EQ(captions, (std::vector<QString>{"a10.jpg", "a2.jpg", "a1.jpg", "a1.jpg"}));
    EXPECT_EQ(form->FileName, folder + "/a1.jpg");
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(PhotoStepsTest, LeavingAnEditedCommentAsksNamingThePhotoAndFollowsTheAnswer)
{
    struct Way {
        const char* name;
        std::function<void(EditorWindow&, const std::string& next)> leave;
    };
    // Each way starts from the same edited photo and must ask the same question. The keys reach
    // next.jpg by its place in the folder, the drop and the dialog by its path, and the dialog
    // gets that path through chosen. Closing has no next photo.
    const Way ways[] = {
        {"keys", [](EditorWindow& form, const std::string&) { PressCtrl(form.CommentBox, Qt::Key_PageDown); }},
        {"drop", [](EditorWindow& form, const std::string& next) { DropOn(form.CommentBox, *DraggedFiles({next})); }},
        {"open dialog",
         [this](EditorWindow& form, const std::string& next) {
             chosen = next;
             PressCtrl(form.CommentBox, Qt::Key_O);
         }},
        {"close", [](EditorWindow& form, const std::string&) { form.close(); }},
    };
    for (const Way& way : ways) {
        for (const LeaveAnswer answer : {LeaveAnswer::Save, LeaveAnswer::Discard, LeaveAnswer::Cancel}) {
            SCOPED_TRACE(testing::Message() << way.name << ", answer " << static_cast<int>(answer));
            // Written anew in every round, since the round answered with Save leaves "edited" in
            // first.jpg.
            const std::string first = Photo("first.jpg", "first");
            const std::string next = Photo("next.jpg", "next");
            auto form = StartShown({first});
            form->CommentBox->selectAll();
            QTest::keyClicks(form->CommentBox, "edited");
            EXPECT_EQ(form->BottomBar->toolTip(), "1 of 2, comment edited");
            // Cleared after the typing, so that the check below counts only what leaving asks.
            asked.clear();
            this->answer = answer;

            way.leave(*form, next);
            EXPECT_EQ(asked, std::vector<QString>{"first.jpg"});
            // Only Save may touch the file. Discard and Cancel must both leave its bytes exactly
            // as they were, though one moves on and the other stays.
            EXPECT_EQ(ReadBytes(first), JpegWithComment(answer == LeaveAnswer::Save ? "edited" : "first"));
            // Made a std::string so that the characters are compared and not two pointers.
            const bool closing = way.name == std::string("close");
            if (answer == LeaveAnswer::Cancel) {
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(form->FileName, first);
                EXPECT_EQ(form->CommentBox->toPlainText(), "edited");
            } else if (closing) {
                EXPECT_FALSE(form->isVisible());
            } else {
                EXPECT_EQ(form->FileName, next);
                EXPECT_EQ(form->CommentBox->toPlainText(), "next\n");
            }
            form.reset();
        }
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(PhotoStepsTest, NothingIsAskedOfAnUneditedTextAndAFailedSaveShowsTheErrorAndStays)
{
    const std::string first = Photo("first.jpg", "first");
    const std::string next = Photo("next.jpg", "next");
    auto form = StartShown({first});

    // Typed and taken back is as loaded; saved with Ctrl+S is as saved.
    QTest::keyClick(form->CommentBox, Qt::Key_X);
    // The text is then equal to what was loaded, so stepping on must not ask although keys were
    // pressed.
    QTest::keyClick(form->CommentBox, Qt::Key_Backspace);
    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    EXPECT_EQ(form->FileName, next);
    form->CommentBox->selectAll();
    QTest::keyClicks(form->CommentBox, "saved");
    PressCtrl(form->CommentBox, Qt::Key_S);
    EXPECT_EQ(ReadBytes(next), JpegWithComment("saved"));
    // No "comment edited" after the place: the save made the present text the new reference for
    // later edits.
    EXPECT_EQ(form->BottomBar->toolTip(), "2 of 2");
    PressCtrl(form->CommentBox, Qt::Key_PageUp);
    EXPECT_EQ(form->FileName, first);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(shown.empty());

    answer = LeaveAnswer::Save;
    // A JPEG comment segment has a 16-bit length that counts its own two bytes, so it holds at
    // most 65533 bytes and 70000 cannot fit.
    form->CommentBox->setPlainText(QString(70000, 'x'));  // more than a comment holds
    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    // The question comes once and is answered with Save; the failed save then gives one message,
    // and neither the photo shown nor the file changes.
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(form->FileName, first);
    EXPECT_EQ(ReadBytes(first), JpegWithComment("first"));
}

TEST_F(PhotoStepsTest, CtrlOStartsInThePhotosFolderAndACancelledDialogChangesNothing)
{
    const std::string first = Photo("first.jpg", "first");
    auto form = StartShown({first});
    PressCtrl(form->CommentBox, Qt::Key_O);
    EXPECT_EQ(chooserFolders, std::vector<std::string>{folder});
    EXPECT_EQ(form->FileName, first);

    // A window started without a photo has no folder to offer the dialog.
    auto empty = StartShown();
    PressCtrl(empty->CommentBox, Qt::Key_O);
    EXPECT_EQ(chooserFolders.back(), "");  // the current folder
}

TEST_F(PhotoStepsTest, PhotosAddedOrRemovedCountAtTheNextStepAndAFolderGoneIsReported)
{
    const std::string a = Photo("a.jpg", "a");
    auto form = StartShown({a});
    // Made after the window has started, so a list of the folder read once at the start would miss
    // both b.jpg and c.jpg.
    const std::string b = Photo("b.jpg", "b");
    Photo("c.jpg", "c");

    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    EXPECT_EQ(form->FileName, b);
    // The photo on show is now gone from the folder. The step must still find its neighbour by
    // where the name would stand: c.jpg follows b.jpg, and going back from c.jpg leads to a.jpg.
    fs::remove(b);
    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    EXPECT_EQ(form->windowTitle(), "c.jpg");
    PressCtrl(form->CommentBox, Qt::Key_PageUp);
    EXPECT_EQ(form->windowTitle(), "a.jpg");
    EXPECT_TRUE(shown.empty());

    // With no folder to read, the step reports the error once and leaves the photo on show.
    fs::remove_all(folder);
    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromStdString("Cannot open folder \"" + folder + "\". No such file or directory."));
    EXPECT_EQ(form->windowTitle(), "a.jpg");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PhotoStepsTest, TheNextPictureComesDecodedAheadReducedToWhatThePaneShows)
{
    const std::string first = Photo("first.jpg", "first");
    const std::string large = folder + "/large.jpg";
    WriteBytes(large, JpegWithComment("large", {.width = 1600, .height = 1200}));
    auto form = StartShown({first});

    PressCtrl(form->CommentBox, Qt::Key_PageDown);
    const JpegPicture* picture = form->Picture->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Decoded()) << "before any paint";
    // The step alone must deliver a decoded picture. At one eighth the 1600 x 1200 photo would be
    // 200 x 150, too small for the pane; at one quarter it is 400 x 300, which covers what is
    // drawn. The full width stays known.
    EXPECT_EQ(picture->Width(), 400);  // one quarter covers 362 x 272
    EXPECT_EQ(picture->FullWidth(), 1600);
}

// On a large screen the window keeps its design place (see the first start).
TEST_F(EditorWindowTest, TheWindowIsKeptWithinTheScreensAvailableArea)
{
    const QRect areas[] = {
        {0, 0, 800, 600},
        {0, 0, 800, 560},      // a panel along the bottom
        {1280, 0, 1024, 768},  // a screen to the right of another
    };
    // The area is set before the start, so each window is placed for its own screen. The frame is
    // checked, title bar and borders included, not just the contents.
    for (const QRect& area : areas) {
        screenArea = area;
        auto form = StartShown();
        EXPECT_TRUE(area.contains(form->frameGeometry())) << area.x() << "," << area.y();
    }

    // A screen too low for the window: its title bar and its top show.
    screenArea = {0, 40, 800, 300};
    // The bottom edge is not checked, as the window cannot fit in 300 rows. QRect::right() is the
    // last column inside, so 799 is the limit for a width of 800.
    auto form = StartShown();
    EXPECT_EQ(form->frameGeometry().top(), 40);
    EXPECT_LE(form->frameGeometry().right(), 799);
}

}  // namespace
}  // namespace notaline
