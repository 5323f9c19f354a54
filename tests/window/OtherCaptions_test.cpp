// SPDX-License-Identifier: MIT
// The photo's captions besides its comment, as the window shows them and
// takes them: the placeholder, the bar's tip, the text box's menu.
#include "window/OtherCaptions.h"
#include "EditorWindowTest.h"
#include "captions/CaptionFile.h"
#include "support/CaptionPhotos.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <gmock/gmock.h>

namespace notaline {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using ::testing::HasSubstr;

const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

// What the text box's menu holds when `open` opens it from the keyboard;
// the menu is closed again, and the window given back the keys, as a window
// manager gives them back.
QStringList MenuEntries(QWidget& box, const std::function<void()>& open)
{
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* action : menu->actions())
            entries << action->text();
        menu->close();
    });
    open();
    box.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(box.window()));
    box.setFocus();
    return entries;
}

// A photo captioned only by its XMP description, as many programs leave it:
// the text box shows the description in place of the missing comment, the
// bar and the screen reader say where it is, and one action takes it as an
// edit that Ctrl+S saves as the comment, which then agrees with it.
TEST_F(EditorWindowTest, ADescriptionOnlyPhotoShowsItsCaptionAndTakesItWithOneAction)
{
    const std::string photo = dir.file("photo.jpg");
    test::MakeCaptionPhoto(photo, test::CaptionLayout::XmpOnly);
    auto form = StartShown({photo});
    QPlainTextEdit& box = *form->CommentBox;

    EXPECT_EQ(box.toPlainText(), "");
    EXPECT_EQ(box.placeholderText(), "An older description");
    EXPECT_THAT(form->BottomBar->toolTip().toStdString(), HasSubstr("Captions besides the comment: Description."));
    EXPECT_THAT(box.accessibleDescription().toStdString(), HasSubstr("Ctrl+Shift+D"));

    // Shift+F10 and the Menu key open the menu with both entries.
    const auto shiftF10 = [&] { QTest::keyClick(&box, Qt::Key_F10, Qt::ShiftModifier); };
    const auto menuKey = [&] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, box.cursorRect().center());
        QApplication::sendEvent(&box, &event);
    };
    for (const auto& open : {std::function<void()>(shiftF10), std::function<void()>(menuKey)}) {
        const QStringList entries = MenuEntries(box, open);
        EXPECT_TRUE(entries.contains("Use the description")) << entries.join('|').toStdString();
        EXPECT_TRUE(entries.contains("Save also as the description")) << entries.join('|').toStdString();
    }

    QTest::keyClick(&box, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.toPlainText(), "An older description");
    EXPECT_THAT(form->BottomBar->toolTip().toStdString(), HasSubstr("comment edited"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);  // an edit like any other
    EXPECT_EQ(box.toPlainText(), "");

    form->Captions->UseDescription->trigger();
    QTest::keyClick(&box, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(shown.empty()) << shown.front().toStdString();
    EXPECT_EQ(test::Exiftool({"-s3", "-Comment"}, photo), "An older description\n");
    EXPECT_THAT(form->BottomBar->toolTip().toStdString(), HasSubstr("The description agrees with the comment."));
}

// A photo with nothing but its comment shows no caption, offers no
// description to take, and keeps its layout's texts as they were.
TEST_F(EditorWindowTest, APhotoWithOnlyItsCommentShowsNoOtherCaption)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("just a comment"));
    auto form = StartShown({photo});

    EXPECT_EQ(form->CommentBox->placeholderText(), "");
    EXPECT_FALSE(form->Captions->UseDescription->isEnabled());
    EXPECT_EQ(form->BottomBar->toolTip(), "1 of 1");  // the place alone
}

// The setting, off by default, is the menu's checkable entry: on, a save
// writes the text as the description too, and the settings file keeps it.
TEST_F(EditorWindowTest, SaveAlsoAsTheDescriptionIsASettingTheSaveFollows)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("old"));
    auto form = StartShown({photo});
    ASSERT_FALSE(form->Captions->AlsoDescription->isChecked());

    form->Captions->AlsoDescription->trigger();
    form->CommentBox->selectAll();
    QTest::keyClicks(form->CommentBox, "caption");
    QTest::keyClick(form->CommentBox, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(shown.empty()) << shown.front().toStdString();
    EXPECT_EQ(ReadPhotoCaptions(photo).XmpDescription, "caption");
    EXPECT_THAT(form->BottomBar->toolTip().toStdString(), HasSubstr("The description agrees with the comment."));

    form->close();
    EXPECT_THAT(ReadBytes(settingsPath), HasSubstr("AlsoDescription=1"));
    auto again = Start();
    EXPECT_TRUE(again->Captions->AlsoDescription->isChecked());
}

}  // namespace
}  // namespace notaline
