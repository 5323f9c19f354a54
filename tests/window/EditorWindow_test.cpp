// SPDX-License-Identifier: MIT
#include "EditorWindowTest.h"

#include "BottomBar.h"
#include "UrlRecorder.h"
#include "core/Settings.h"
#include "core/ShellVerb.h"
#include "window/Application.h"
#include "window/Divider.h"
#include "window/PicturePane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <memory>

namespace notaline {
namespace {

using test::Hex;
using test::JpegFixture;
using test::MakeJpeg;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

// Drives the whole editor window through its widgets and checks what reaches the screen and the
// disk. A test puts photos and perhaps a settings file in the fixture's folder, starts a window,
// sends it keys, clicks or drops, and compares the files byte for byte. Messages end up in the
// fixture's `shown` and `reported`, which outlive a window and so grow over all the windows of one
// test. An ordinary start reads the settings while the window is constructed and closing writes
// them, so files and environment variables must be in place before the start.
const std::string PngSignature = Hex("89 50 4E 47 0D 0A 1A 0A");

// GoogleTest owns the environment and deletes it, hence the bare new. Initializing a variable at
// namespace scope registers it before the tests run.
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

// Drags the divider with the left button from its middle by `dy` pixels.
void DragDivider(Divider* divider, int dy)
{
    // On a divider of 364 x 8 pixels this is (182, 4).
    const QPoint grab(divider->width() / 2, divider->height() / 2);
    QTest::mousePress(divider, Qt::LeftButton, {}, grab);
    // Positions are the divider's own at the press; it moves as it goes.
    const QPoint target = divider->mapFromParent(divider->mapToParent(grab) + QPoint(0, dy));
    // For dy = 45 the target is (182, 49) in the divider's coordinates at the press. Once the
    // divider has moved down by 45, the pointer is over (182, 4) again.
    QTest::mouseMove(divider, target);
    // Mapped through the divider's present place, this is `grab` itself, so the button is released
    // on the divider even where a limit stopped it short of the pointer.
    QTest::mouseRelease(divider, Qt::LeftButton, {}, divider->mapFromParent(divider->mapToParent(grab)));
}

TEST_F(EditorWindowTest, FirstStartWithoutSettingsShowsDefaultsAndWritesThemAtClose)
{
    auto form = StartShown();

    EXPECT_EQ(form->windowTitle(), "Notaline");
    // The client area fills the window but for a margin of 6 pixels on each side: 6 + 364 + 6 =
    // 376 and 6 + 371 + 6 = 383.
    EXPECT_EQ(form->size(), QSize(376, 383));
    EXPECT_EQ(form->pos(), QPoint(555, 181));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->ClientArea->geometry(), QRect(6, 6, 364, 371));

    // The parts stack downwards: the text box ends at 40, the divider at 40 + 8 = 48, the picture
    // at 48 + 272 = 320, and the bar runs from 346 to 346 + 25 = 371, the bottom of the client
    // area.
    EXPECT_EQ(form->CommentBox->geometry(), QRect(0, 0, 364, 40));
    EXPECT_EQ(form->TextDivider->geometry(), QRect(0, 40, 364, 8));
    EXPECT_EQ(form->Picture->geometry(), QRect(0, 48, 363, 272));  // 26 pixels left empty above the bar
    EXPECT_EQ(form->BottomBar->geometry(), QRect(0, 346, 364, 25));
    EXPECT_TRUE(form->CommentBox->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->CommentBox);

    EXPECT_TRUE(form->ShowImageBox->isChecked());
    EXPECT_FALSE(form->BackupBox->isChecked());
    EXPECT_TRUE(form->KeepDateBox->isChecked());
    EXPECT_TRUE(form->ReadOnlyBox->isChecked());

    // The close writes the settings file, so the file can be read only after it.
    form->close();
    const std::string written = ReadBytes(settingsPath);
    for (const char* line : {"[Section]", "Split=40", "Backup=0", "Date=1", "Show=1", "ReadOnly=1"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, EveryCaptionIsFullyVisibleInTheBottomBar)
{
    auto form = StartShown();
    const QFontMetrics metrics(QApplication::font());
    // The exact button rectangle below holds for a font of this height; a different font fails
    // here first, which tells the cause.
    EXPECT_EQ(metrics.height(), 13);
    test::ExpectBottomBarCaptionsWhole(*form);
    EXPECT_EQ(form->SaveButton->geometry(), QRect(308, 4, 46, 20));
}

TEST_F(EditorWindowTest, TabVisitsControlsInTheirFocusOrderAndComesBack)
{
    auto form = StartShown();
    const QWidget* expected[] = {form->BackupBox,    form->SaveButton,  form->KeepDateBox,
                                 form->ShowImageBox, form->ReadOnlyBox, form->CommentBox};
    // Each Tab goes to the widget that has the focus at that moment, so every step starts where
    // the last one ended. The focus begins in the text box, and the sixth Tab brings it back
    // there.
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    EXPECT_TRUE(form->CommentBox->toPlainText().isEmpty());  // Tab moved the focus, typed nothing
}

TEST_F(EditorWindowTest, SettingsFileDecidesTheStartingState)
{
    struct Case {
        const char* file;
        int textBox;
        bool backup, date, show, readOnly;
    };
    // Keys left out of a file take their defaults: Backup off, Date on, ReadOnly on. The third
    // case also shows that a Show of 2 counts as on.
    const Case cases[] = {
        {"[Section]\nSplit=105\nBackup=1\nDate=0\nShow=1\nReadOnly=0\n", 105, true, false, true, false},
        {"[Section]\nSplit=60\nShow=0\n", 60, false, true, false, true},
        {"[Section]\nSplit=250\nShow=2\nBackup=0\nDate=1\n", 250, false, true, true, true},
    };
    for (const Case& c : cases) {
        // Must come before Start, since the window reads the file while it is constructed.
        WriteBytes(settingsPath, c.file);
        auto form = Start();
        SCOPED_TRACE(c.file);
        EXPECT_EQ(form->CommentBox->height(), c.textBox);
        EXPECT_EQ(form->TextDivider->y(), c.textBox);
        // The picture begins below the divider, which is 8 pixels high: a split of 105 puts it at
        // 113.
        EXPECT_EQ(form->Picture->y(), c.textBox + 8);
        EXPECT_EQ(form->BackupBox->isChecked(), c.backup);
        EXPECT_EQ(form->KeepDateBox->isChecked(), c.date);
        EXPECT_EQ(form->ShowImageBox->isChecked(), c.show);
        // isHidden tells the pane's own state. isVisible would be false for every child here,
        // because the window has not been shown.
        EXPECT_EQ(form->Picture->isHidden(), !c.show);  // through ShowOrHidePicture, before the first show
        EXPECT_EQ(form->ReadOnlyBox->isChecked(), c.readOnly);

        // Closing a window that was never shown still delivers the close event, and the split
        // comes back from the file unchanged.
        form->close();
        EXPECT_EQ(ReadSettings(settingsPath).Split, c.textBox);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, ShowImageBoxShowsAndHidesThePaneOnly)
{
    auto form = StartShown();
    // The click goes near the left edge, where the box has its indicator, and not to the middle of
    // the widget.
    QTest::mouseClick(form->ShowImageBox, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(form->Picture->isVisible());
    // Hiding the picture does not give its room to the text box: the divider stays where it was.
    EXPECT_EQ(form->TextDivider->y(), 40);
    QTest::mouseClick(form->ShowImageBox, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(form->Picture->isVisible());
}

// Where the drag may go is the layout's rule; here only that the divider
// resizes live through it and the height reaches the settings file.
TEST_F(EditorWindowTest, DraggingTheDividerResizesLiveWithinItsLimits)
{
    WriteBytes(settingsPath, "[Section]\nSplit=105\n");
    auto form = StartShown();

    // 105 + 45 = 150 for the text box; the divider takes 150 to 158, and the picture gets the 188
    // pixels from there to the bar at 346.
    DragDivider(form->TextDivider, 45);
    EXPECT_EQ(form->CommentBox->height(), 150);
    EXPECT_EQ(form->Picture->geometry(), QRect(0, 158, 363, 188));

    // 150 + 500 would be far below the window. The text box stops at 308, which leaves the picture
    // 346 - 316 = 30 pixels.
    DragDivider(form->TextDivider, 500);
    EXPECT_EQ(form->CommentBox->height(), 308);
    EXPECT_EQ(form->TextDivider->y(), 308);
    EXPECT_EQ(form->Picture->geometry(), QRect(0, 316, 363, 30));

    form->close();
    EXPECT_EQ(ReadSettings(settingsPath).Split, 308);
}

TEST_F(EditorWindowTest, CommandLineOpensOnlyAFirstArgumentNamingAJpegFile)
{
    WriteBytes(dir.file("Photo One.JPG"), JpegWithComment("upper case"));
    WriteBytes(dir.file("b.jpeg"), JpegWithComment("other extension"));
    WriteBytes(dir.file("b.jpg.bak"), JpegWithComment("backup"));
    struct Case {
        std::vector<std::string> arguments;
        const char* caption;
        const char* text;
    };
    // Only the first argument counts, and its extension decides, in either case of letters. A
    // second photo is ignored, and "notes.txt" in front keeps the photo after it from being
    // opened. A loaded comment without a final line break gets one in the text box.
    const Case cases[] = {
        {{dir.file("Photo One.JPG"), dir.file("b.jpeg")}, "Photo One.JPG", "upper case\n"},
        {{dir.file("b.jpeg")}, "b.jpeg", "other extension\n"},
        {{dir.file("b.jpg.bak")}, "Notaline", ""},
        {{"notes.txt", dir.file("Photo One.JPG")}, "Notaline", ""},
        {{}, "Notaline", ""},
    };
    for (const Case& c : cases) {
        auto form = Start(c.arguments);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->CommentBox->toPlainText(), c.text);
        // The file name stays empty where nothing was opened. The std::string makes the comparison
        // one of characters; two plain pointers would be compared by address.
        EXPECT_EQ(form->FileName, c.arguments.empty() || c.caption == std::string("Notaline") ? "" : c.arguments[0]);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, TypedTextIsSavedWithTheOptionsOfTheBoxes)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("old"));
    // A whole second survives a coarse time stamp, and it is far from the time of the test, so a
    // date that was kept differs from one set by the save.
    const auto openedTime = fs::file_time_type(std::chrono::seconds(1'000'000'000));
    fs::last_write_time(photo, openedTime);
    WriteBytes(settingsPath, "[Section]\nBackup=1\nDate=1\nReadOnly=1\n");
    auto form = StartShown({photo});

    // Typing replaces the selection, including the line break added on loading. That is why the
    // saved comment below ends with its last letter and no break.
    form->CommentBox->selectAll();
    QTest::keyClicks(form->CommentBox, "Grand");
    QTest::keyClick(form->CommentBox, Qt::Key_Return);
    QTest::keyClicks(form->CommentBox, "caf");
    // The event carries the text itself, one character that is stored as the two bytes C3 A9.
    QTest::sendKeyEvent(QTest::Click, form->CommentBox, Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), {});
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);

    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("Grand\r\ncaf\xc3\xa9"));
    EXPECT_EQ(ReadBytes(photo + ".bak"), JpegWithComment("old"));
    EXPECT_EQ(fs::last_write_time(photo), openedTime);
    // The mask leaves only the three write bits, and a photo saved with the read-only box checked
    // has none of them.
    EXPECT_EQ(fs::status(photo).permissions() & fs::perms::all
                  & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_EQ(form->windowTitle(), "photo.jpg");  // the window itself is unchanged

    // Unchecked, the next save leaves the file writable and the backup as it was.
    QTest::mouseClick(form->ReadOnlyBox, Qt::LeftButton, {}, QPoint(6, 8));
    // With the backup box still checked, the .bak file would be replaced by the first save's text;
    // at the end it must still hold "old".
    QTest::mouseClick(form->BackupBox, Qt::LeftButton, {}, QPoint(6, 8));
    // The caret is still behind the last typed letter. The photo is read-only from the first save,
    // and the second save must replace it all the same.
    QTest::keyClicks(form->CommentBox, "!");
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("Grand\r\ncaf\xc3\xa9!"));
    EXPECT_NE(fs::status(photo).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(ReadBytes(photo + ".bak"), JpegWithComment("old"));
}

// A photo with a second name is saved under the name opened; the window says
// that the other name keeps the old content, and says it only when it is so.
TEST_F(EditorWindowTest, ASaveThatPartsAHardLinkSaysSo)
{
    const std::string photo = dir.file("photo.jpg");
    const std::string link = dir.file("other name.jpg");
    WriteBytes(photo, JpegWithComment("old"));
    // Both names lead to one file until the save. It puts a new file under the name that was
    // opened, so the other name goes on leading to the old bytes.
    fs::create_hard_link(photo, link);
    auto form = StartShown({photo});

    form->CommentBox->selectAll();
    QTest::keyClicks(form->CommentBox, "new");
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    ASSERT_TRUE(shown.empty()) << shown.front().toStdString();
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("new"));
    EXPECT_EQ(ReadBytes(link), JpegWithComment("old"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported.front().contains("hard links")) << reported.front().toStdString();

    // The first save left the photo with a single name, so this one has nothing to part and the
    // count of reports stays at one.
    QTest::keyClicks(form->CommentBox, "!");
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(EditorWindowTest, LoadedCommentSavedUneditedComesBackWithCrLfBreaks)
{
    // Each pair is the comment as stored and as saved. A CR LF, a lone LF and a lone CR each count
    // as one break, so 0A 0D is two, and each is saved as 0D 0A. Loading adds a final break only
    // where there is none: "41 0A 42" gains one, while "0D 0A" stays a single break.
    const std::pair<const char*, const char*> cases[] = {
        {"41 0D 0A 42 0D 0A", "41 0D 0A 42 0D 0A"},
        {"41 0A 42", "41 0D 0A 42 0D 0A"},
        {"41 0D 42", "41 0D 0A 42 0D 0A"},
        {"41 0A 0D 42", "41 0D 0A 0D 0A 42 0D 0A"},
        {"41 00 42", "41 00 42 0D 0A"},  // an inner NUL travels as an escape
        {"41 0D 0A 00", "41 0D 0A"},     // a NUL that ends the comment is dropped
        {"0D 0A", "0D 0A"},
        {"41 C2 A0 42 09 43", "41 C2 A0 42 09 43 0D 0A"},  // no-break space and tab kept
        {"41 FF E9 0A", "41 FF E9 0D 0A"},                 // bytes that are not UTF-8 kept
        {"41 81 0A", "41 81 0D 0A"},                       // also those the legacy code page lacks
    };
    const std::string photo = dir.file("round trip.jpg");
    for (const auto& [stored, saved] : cases) {
        WriteBytes(photo, JpegWithComment(Hex(stored)));
        auto form = Start({photo});
        // Called directly, because the window is not shown and no click is needed to reach the
        // save.
        form->Save();
        EXPECT_EQ(ReadBytes(photo), JpegWithComment(Hex(saved))) << stored;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, ALegacyCommentReadsInItsCodePageAndAnEditStaysInIt)
{
    const std::string photo = dir.file("legacy.jpg");
    WriteBytes(settingsPath, "[Section]\nLegacyCodePage=1252\n");
    // The typed character lands after the final break that loading added, as the caret stands at
    // the end. In code page 1252 byte E9 is é and 80 is the euro sign, so in the first case é is
    // saved as E9, while in the second the euro sign becomes E2 82 AC along with the rest. Nothing
    // adds a break after the typed character, so saving itself appends none.
    const struct {
        const char* stored;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"43 61 66 E9 20 80 20 35", "\xc3\xa9", "43 61 66 E9 20 80 20 35 0D 0A E9"},
        // A character 1252 lacks: the whole comment in UTF-8.
        {"43 61 66 E9 20 80 20 35", "\xe6\x97\xa5", "43 61 66 C3 A9 20 E2 82 AC 20 35 0D 0A E6 97 A5"},
        // A comment in UTF-8 stays UTF-8.
        {"43 61 66 C3 A9", "\xc3\xa9", "43 61 66 C3 A9 0D 0A C3 A9"},
    };
    for (const auto& c : cases) {
        WriteBytes(photo, JpegWithComment(Hex(c.stored)));
        auto form = StartShown({photo});
        // Four characters are enough to tell that E9 and C3 A9 were both read as é.
        EXPECT_EQ(form->CommentBox->toPlainText().left(4), QString::fromUtf8("Caf\xc3\xa9")) << c.stored;
        QTest::sendKeyEvent(QTest::Click, form->CommentBox, Qt::Key_unknown, QString::fromUtf8(c.typed), {});
        form->Save();
        EXPECT_EQ(ReadBytes(photo), JpegWithComment(Hex(c.saved))) << c.stored << " + " << c.typed;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, SaveWithoutAnOpenFileDoesNothing)
{
    // The argument is no JPEG name, so the window starts with no file to save to.
    auto form = StartShown({"notes.txt"});
    QTest::keyClicks(form->CommentBox, "text");
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    EXPECT_TRUE(shown.empty());
    // The fixture's settings folder is this same folder, so this also shows that no settings are
    // written while the window is open.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(EditorWindowTest, FailuresReachTheErrorDisplayAndTheWindowGoesOn)
{
    WriteBytes(settingsPath, "[Section]\nSplit=105\n");
    const std::string missing = dir.file("missing.jpg");
    auto form = Start({missing});

    // At start: the caption already names the file; the settings still apply.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromStdString("Cannot open file \"" + missing + "\". No such file or directory."));
    EXPECT_EQ(form->windowTitle(), "missing.jpg");
    EXPECT_EQ(form->CommentBox->height(), 105);

    // Save of a file that has gone: the same message, and nothing is created.
    form->show();
    // The window kept the name of the file it failed to open, so the save has a target and fails
    // on it again.
    QTest::mouseClick(form->SaveButton, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(EditorWindowTest, UnwritableSettingsFileIsReportedAndTheWindowClosesAnyway)
{
    // A file where the settings folder should be: no user, root included, can
    // create a file inside it.
    const std::string notAFolder = dir.file("config");
    WriteBytes(notAFolder, "");
    // Replaces the fixture's folder and must come before the window starts. Being declared before
    // the window, it also outlives it.
    test::ScopedEnvironment unwritable{"XDG_CONFIG_HOME", notAFolder};
    auto form = StartShown();

    // True means that the window accepted the close: the failed write is reported but does not
    // hold the window open.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromStdString("Unable to write to " + notAFolder + "/notaline.ini."));
}

// When and how the picture is decoded and drawn is the pane's rule; here
// only that opening hands the file to the pane and that the pane's decode
// error reaches the error display.
TEST_F(EditorWindowTest, OpeningHandsThePictureToThePaneAndItsDecodeErrorToTheErrorDisplay)
{
    const std::string photo = dir.file("red.jpg");
    WriteBytes(photo, JpegWithComment("red", {.width = 20, .height = 10}));
    // The name passes as a JPEG, but there is not a single byte to decode.
    const std::string empty = dir.file("empty.jpg");
    WriteBytes(empty, "");
    auto form = StartShown({photo});

    ASSERT_NE(form->Picture->Picture(), nullptr);
    EXPECT_EQ(form->Picture->Picture()->Width(), 20);
    EXPECT_EQ(form->CommentBox->toPlainText(), "red\n");
    EXPECT_TRUE(shown.empty());

    form->RunHandler([&] { form->OpenDroppedFile(empty); });
    // The repaint makes the pane draw at once and processEvents delivers what is queued, so an
    // error that arises in drawing is in the list before it is compared.
    form->Picture->repaint();
    QCoreApplication::processEvents();
    // Comparing the whole list also shows that the error came once and that no other came with it.
    EXPECT_EQ(shown, std::vector<QString>{"JPEG error #42."});
}

TEST_F(EditorWindowTest, FailedOpeningKeepsThePreviousPicture)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("first", {.width = 20, .height = 10}));
    const std::string png = dir.file("png.jpg");
    // A JPEG by its name and a PNG by its first bytes, so it passes the check of the name and
    // fails only when the picture is loaded.
    WriteBytes(png, PngSignature);
    auto form = StartShown({photo});

    // The comment reads (there is none), the picture does not load.
    form->RunHandler([&] { form->OpenDroppedFile(png); });
    EXPECT_EQ(shown, std::vector<QString>{"JPEG error #53."});
    // Name, caption and text already belong to the new file, while the picture is still that of
    // the old one, known by its width of 20.
    EXPECT_EQ(form->FileName, png);
    EXPECT_EQ(form->windowTitle(), "png.jpg");
    EXPECT_EQ(form->CommentBox->toPlainText(), "");
    ASSERT_NE(form->Picture->Picture(), nullptr);
    EXPECT_EQ(form->Picture->Picture()->Width(), 20);

    // The comment cannot be read: the picture is not even tried.
    const std::string missing = dir.file("missing.jpg");
    form->RunHandler([&] { form->OpenDroppedFile(missing); });
    // The list still holds the first error, so the second one is at index 1.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].startsWith("Cannot open file")) << shown[1].toStdString();
    EXPECT_EQ(form->windowTitle(), "missing.jpg");
    EXPECT_EQ(form->Picture->Picture()->Width(), 20);
}

TEST_F(EditorWindowTest, AFileDroppedOnAnyPartOfTheWindowIsOpenedByItsWholeName)
{
    // Longer than any fixed name buffer would hold.
    const std::string folder = dir.file(std::string(200, 'f'));
    fs::create_directories(folder);
    // Folder and file names of 200 and 104 characters each fit the usual limit of 255 for one
    // name, while together with the slash they make a path of more than 300.
    const std::string photo = folder + "/" + std::string(100, 'p') + ".JPG";
    WriteBytes(photo, JpegWithComment("dropped", {.width = 20, .height = 10}));
    const auto files = DraggedFiles({photo});

    // Functions rather than widgets, because each case starts a new window and its widgets exist
    // only from then on. Lambdas that capture nothing convert to these pointers.
    struct Case {
        const char* where;
        QWidget* (*target)(EditorWindow&);
        QPoint (*at)(QWidget&);
    };
    const auto centre = [](QWidget& w) { return w.rect().center(); };
    // The point (2, 2) lies in the 6 pixels of margin around the client area, so the window itself
    // is under the pointer.
    const Case cases[] = {
        {"margin", [](EditorWindow& f) -> QWidget* { return &f; }, [](QWidget&) { return QPoint(2, 2); }},
        {"text box", [](EditorWindow& f) -> QWidget* { return f.CommentBox; }, centre},
        {"picture pane", [](EditorWindow& f) -> QWidget* { return f.Picture; }, centre},
        {"bottom bar", [](EditorWindow& f) -> QWidget* { return f.ShowImageBox; }, centre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto form = StartShown();
        QWidget* target = c.target(*form);
        DropOn(target, c.at(*target), *files);
        EXPECT_EQ(form->FileName, photo);
        EXPECT_EQ(form->windowTitle(), QString::fromStdString(std::string(100, 'p') + ".JPG"));
        EXPECT_EQ(form->CommentBox->toPlainText(), "dropped\n");
        ASSERT_NE(form->Picture->Picture(), nullptr);
        EXPECT_EQ(form->Picture->Picture()->Width(), 20);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, OnlyTheFirstDroppedFileCountsAndOtherNamesAreRefused)
{
    const std::string photo = dir.file("photo.jpg");
    const std::string other = dir.file("other.jpg");
    const std::string png = dir.file("picture.png");
    WriteBytes(photo, JpegWithComment("photo"));
    WriteBytes(other, JpegWithComment("other"));
    WriteBytes(png, PngSignature);

    struct Case {
        std::vector<std::string> dropped;
        bool opens;
    };
    // The first file alone decides: a PNG in front refuses the drop although a JPEG follows. The
    // .bak file is never created, so it is refused by its name and not by its content.
    const Case cases[] = {
        {{other, png}, true},
        {{png, other}, false},
        {{dir.file("photo.jpg.bak")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped.front());
        auto form = StartShown({photo});
        // Leaves unsaved text in the box before the drop. The fixture answers Discard to a
        // question to save, and the text is gone whether the drop opens a file or is refused.
        QTest::keyClicks(form->CommentBox, "edited");
        DropOn(form->CommentBox, *DraggedFiles(c.dropped));
        if (c.opens) {
            EXPECT_EQ(form->FileName, other);
            EXPECT_EQ(form->CommentBox->toPlainText(), "other\n");
            continue;
        }
        // A refused drop lets go of the photo that was open: name, text and picture are all
        // cleared, unlike a JPEG name that fails to open, which keeps the old picture.
        EXPECT_EQ(form->FileName, "");
        EXPECT_EQ(form->windowTitle(), "File not a JPEG");
        EXPECT_EQ(form->CommentBox->toPlainText(), "");
        EXPECT_EQ(form->Picture->Picture(), nullptr);

        QTest::keyClicks(form->CommentBox, "typed after");
        QTest::mouseClick(form->SaveButton, Qt::LeftButton);  // nothing to save to
        // Neither the text typed before the drop nor the text typed after it may reach the photo
        // that was open.
        EXPECT_EQ(ReadBytes(photo), JpegWithComment("photo"));
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ReadBytes(other), JpegWithComment("other"));
}

TEST_F(EditorWindowTest, DragsThatCarryNoFileAreLeftToTheTextBox)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("kept"));
    auto form = StartShown({photo});

    // Text moved within the text box, or dragged in from elsewhere, is an edit.
    QMimeData text;
    text.setText("typed");
    // The point is at the top left of the text, so the dropped word goes in before "kept".
    DropOn(form->CommentBox, QPoint(4, 4), text);
    EXPECT_EQ(form->CommentBox->toPlainText(), "typedkept\n");

    // A link that is not a local file opens nothing.
    QMimeData link;
    link.setUrls({QUrl("https://example.org/a.jpg")});
    // Once on the window's margin and once on the picture, places where a dropped photo would be
    // opened.
    DropOn(form.get(), QPoint(2, 2), link);
    DropOn(form->Picture, link);
    EXPECT_EQ(form->FileName, photo);
    EXPECT_EQ(form->windowTitle(), "photo.jpg");
    EXPECT_EQ(form->CommentBox->toPlainText(), "typedkept\n");
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, DoubleClickOnTheVisiblePaneOpensTheFileWithTheDesktop)
{
    test::UrlRecorder desktop;
    // Sends file URLs to the recorder's Open slot, so that no viewer starts on the machine running
    // the test.
    QDesktopServices::setUrlHandler("file", &desktop, "Open");
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("", {.width = 20, .height = 10}));

    auto noFile = StartShown();
    // No photo is open in this window, so the double click must not open anything.
    QTest::mouseDClick(noFile->Picture, Qt::LeftButton, {}, QPoint(3, 3));
    auto form = StartShown({photo});
    QTest::mouseDClick(form->Picture, Qt::LeftButton, {}, QPoint(3, 3));  // beside the small picture
    form->ShowImageBox->setChecked(false);
    // Called directly, because a hidden pane cannot be double-clicked. With the picture hidden it
    // must open nothing.
    form->OpenInViewer();

    // Comes before the assertion, which leaves the test when it fails; the handler would then stay
    // registered for a recorder that no longer exists.
    QDesktopServices::unsetUrlHandler("file");
    // Of the three attempts only the double click on the visible pane with a photo open counts.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile().toStdString(), photo);
}

TEST_F(EditorWindowTest, StartsWithCtrlHeldAddThenRemoveTheShellEntryAndEnd)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("not opened"));
    const std::string entry = ShellEntryFolder() + "/" + std::string(ShellEntryFileName);

    // Ctrl at the start toggles the entry. There is none yet, so this start adds it, and the
    // second one below finds it and removes it.
    auto first = Start({photo}, true);
    EXPECT_EQ(reported, std::vector<QString>{"Application registered"});
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(first->Ending());
    // An ending window takes no drops and has not opened the photo from its arguments.
    EXPECT_FALSE(first->acceptDrops());
    EXPECT_EQ(first->FileName, "");
    EXPECT_EQ(first->CommentBox->toPlainText(), "");
    first->close();
    EXPECT_FALSE(fs::exists(settingsPath)) << "settings written";

    // A settings file that is there is not read either.
    WriteBytes(settingsPath, "[Section]\nSplit=200\n");
    auto second = Start({photo}, true);
    EXPECT_EQ(reported, (std::vector<QString>{"Application registered", "Application unregistered"}));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(second->Ending());
    // The height the text box has before any settings are applied: neither the 200 of the file nor
    // the 40 of a first start without one.
    EXPECT_EQ(second->CommentBox->height(), 105);
    second->close();
    // The close must not write either, or the file would now hold the window's own height.
    EXPECT_EQ(ReadBytes(settingsPath), "[Section]\nSplit=200\n");
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, StartsAskingForAnEntryChangeMakeItWhateverTheKeysAndEnd)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("not opened"));
    const std::string entry = ShellEntryFolder() + "/" + std::string(ShellEntryFileName);
    // The order matters, as each start finds the entry the one before it left. A second Add keeps
    // it, where a toggle would take it away; a second Remove finds nothing and still reports
    // success; the final Toggle starts from no entry and so adds one, without Ctrl.
    const struct {
        ShellVerbChange change;
        bool ctrlHeld;
        bool present;
        const char* report;
    } starts[] = {
        {ShellVerbChange::Add, false, true, "Application registered"},
        {ShellVerbChange::Add, true, true, "Application registered"},  // not toggled away by Ctrl
        {ShellVerbChange::Remove, true, false, "Application unregistered"},
        {ShellVerbChange::Remove, false, false, "Application unregistered"},
        {ShellVerbChange::Toggle, false, true, "Application registered"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.report);
        // The list belongs to the fixture and would otherwise still hold the reports of earlier
        // starts.
        reported.clear();
        auto form = Start({photo}, start.ctrlHeld, start.change);
        EXPECT_EQ(reported, std::vector<QString>{start.report});
        EXPECT_EQ(fs::exists(entry), start.present);
        EXPECT_TRUE(form->Ending());
        EXPECT_EQ(form->FileName, "");
        form->close();
    }
    EXPECT_FALSE(fs::exists(settingsPath)) << "settings written";
    EXPECT_TRUE(shown.empty());
}

TEST_F(EditorWindowTest, TheTextBoxMenuItemTogglesTheEntryAndTheWindowGoesOn)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("kept open"));
    const std::string entry = ShellEntryFolder() + "/" + std::string(ShellEntryFileName);
    auto form = StartShown({photo});
    QAction* item = nullptr;
    // The item is known only by its text, so a changed caption ends the test at the assertion
    // below instead of triggering a null pointer.
    for (QAction* action : form->CommentBox->actions()) {
        if (action->text() == "Add or remove \"Edit Notaline\" in Open With")
            item = action;
    }
    ASSERT_NE(item, nullptr);

    item->trigger();
    EXPECT_TRUE(fs::exists(entry));
    item->trigger();
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(reported, (std::vector<QString>{"Application registered", "Application unregistered"}));
    // The same change made at a start ends the window; from the menu it must leave it running with
    // its photo open.
    EXPECT_FALSE(form->Ending());
    EXPECT_EQ(form->FileName, photo);
}

TEST_F(EditorWindowTest, ShellEntryThatCannotBeChangedIsShownAsAnErrorAndTheStartEnds)
{
    const std::string folder = ShellEntryFolder();
    const std::string entry = folder + "/" + std::string(ShellEntryFileName);
    // A file where the data folder should be: nothing can be created below it.
    WriteBytes(dir.file("data"), "");
    auto cannotAdd = Start({}, true);
    EXPECT_EQ(shown,
              std::vector<QString>{QString::fromStdString("Cannot create file \"" + entry + "\". Not a directory.")});

    // A readable folder in the entry's place: it counts as present, and
    // unlinking it fails.
    fs::remove(dir.file("data"));
    // Creates the entry itself as a folder. The toggle therefore chooses to remove it, and unlink
    // refuses a folder with "Is a directory".
    fs::create_directories(entry + "/inside");
    auto cannotRemove = Start({}, true);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], QString::fromStdString("Cannot remove file \"" + entry + "\". Is a directory."));

    // A failed change reports no success, and the folder in the entry's place keeps its content.
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(fs::exists(entry + "/inside"));
    for (EditorWindow* form : {cannotAdd.get(), cannotRemove.get()}) {
        EXPECT_TRUE(form->Ending());
        form->close();
    }
    // Windows that end after a failed change write no settings on closing, just as after a
    // successful one.
    EXPECT_FALSE(fs::exists(settingsPath));
}

}  // namespace
}  // namespace notaline
