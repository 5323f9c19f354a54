/*
 * Runs the real window against files in a temporary folder and checks what its widgets, the files
 * on disk and its error messages look like afterwards. The application object has to exist before
 * a window is made, so a global test environment holds it. The fixture points the settings path at
 * the temporary folder and hands the window a callback that collects messages in `shown`. Tests
 * therefore write settings and photos first, start the window, drive it by mouse, keys or a direct
 * call, and close it where they need the settings written back.
 */
#include "window/TForm1.h"

#include "core/Settings.h"
#include "support/TempDir.h"
#include "window/Application.h"
#include "window/Divider.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace notaline {
namespace {

using test::Hex;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

// A JPEG file as far as the comment store looks: start of image, a comment
// segment with the given payload, end of image.
std::string JpegWithComment(std::string_view payload)
{
    // The length field counts its own two bytes but not the FF FE marker, and goes high byte
    // first: "old" has 3 bytes, so 5 is stored as 00 05. Two bytes hold at most 65535, which
    // limits the payload to 65533 bytes.
    const std::size_t length = payload.size() + 2;
    std::string bytes = Hex("FF D8 FF FE");
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length & 0xFF);
    bytes += payload;
    return bytes + Hex("FF D9");
}

// One application for the whole program, made before the first test and
// gone before static destruction begins, which Qt does not survive.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        application_ = std::make_unique<QApplication>(argc_, argv_);
        SetUpApplication(*application_);
    }
    void TearDown() override { application_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members and stand before
    // `application_`, which makes them outlive it. The 11 letters of the name and the closing zero
    // fill the 12 bytes exactly.
    int argc_ = 1;
    char name_[12] = "window_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};
// Registered while static objects are initialised, hence before the tests run. googletest takes
// ownership of the environment; the variable exists so that the call is made at namespace scope.
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class TForm1Test : public ::testing::Test {
protected:
    // Every test gets its own settings folder, so no test sees another's file
    // nor the user's.
    void SetUp() override
    {
        // Set before the path is worked out, because SettingsFilePath depends on it. The final 1
        // overwrites the value left by the test before, which is not put back at the end of a
        // test.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        settingsPath = SettingsFilePath();
    }

    // Makes the window without showing it. The callback holds `this`, so the window must not
    // outlive the fixture; the tests keep it in a local variable. It can be called during
    // construction, so `shown` may already have entries when this returns.
    std::unique_ptr<TForm1> Start(const std::vector<std::string>& arguments = {})
    {
        return std::make_unique<TForm1>(arguments, [this](const QString& text) { shown.push_back(text); });
    }

    // Waits until the window is active, since keyboard focus, and with it
    // QApplication::focusWidget(), depends on that. EXPECT is used because ASSERT cannot stand in
    // a function that returns a value.
    std::unique_ptr<TForm1> StartShown(const std::vector<std::string>& arguments = {})
    {
        auto form = Start(arguments);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    TempDir dir;
    std::string settingsPath;
    std::vector<QString> shown;  // what the error display was given
};

// Drags the divider with the left button from its middle by `dy` pixels.
void DragDivider(Divider* divider, int dy)
{
    // For a divider of 364 by 8 this is (182, 4); with `dy` 45 the move then goes to (182, 49) in
    // the divider's own coordinates.
    const QPoint grab(divider->width() / 2, divider->height() / 2);
    QTest::mousePress(divider, Qt::LeftButton, {}, grab);
    // Positions are the divider's own at the press; it moves as it goes.
    const QPoint target = divider->mapFromParent(divider->mapToParent(grab) + QPoint(0, dy));
    QTest::mouseMove(divider, target);
    // Mapped again after the move, the point is the grab point on the divider where it now lies.
    // The release thus asks for no further movement, even when a limit stopped the divider short
    // of `dy`.
    QTest::mouseRelease(divider, Qt::LeftButton, {}, divider->mapFromParent(divider->mapToParent(grab)));
}

TEST_F(TForm1Test, FirstStartWithoutSettingsShowsDefaultsAndWritesThemAtClose)
{
    auto form = StartShown();

    EXPECT_EQ(form->windowTitle(), "Notaline");
    EXPECT_EQ(form->size(), QSize(376, 383));
    EXPECT_EQ(form->pos(), QPoint(555, 181));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // A margin of 6 on each side: 376 - 12 = 364 and 383 - 12 = 371. The bottom bar at 346 with
    // its height of 25 ends exactly at 371.
    EXPECT_EQ(form->ClientArea->geometry(), QRect(6, 6, 364, 371));

    EXPECT_EQ(form->Memo1->geometry(), QRect(0, 0, 364, 40));
    EXPECT_EQ(form->Splitter1->geometry(), QRect(0, 40, 364, 8));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 48, 363, 272));  // 26 pixels left empty above the bar
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 346, 364, 25));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);

    EXPECT_TRUE(form->ShowBx->isChecked());
    EXPECT_FALSE(form->BackBx->isChecked());
    EXPECT_TRUE(form->KeepDateBx->isChecked());
    EXPECT_TRUE(form->Readonlybox->isChecked());

    form->close();
    const std::string written = ReadBytes(settingsPath);
    for (const char* line : {"[Section]", "Split=40", "Backup=0", "Date=1", "Show=1", "ReadOnly=1"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
    EXPECT_TRUE(shown.empty());
}

TEST_F(TForm1Test, EveryCaptionIsFullyVisibleInTheBottomBar)
{
    auto form = StartShown();
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(metrics.height(), 13);

    int previousRight = 0;
    for (QCheckBox* box : {form->ShowBx, form->BackBx, form->KeepDateBx, form->Readonlybox}) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        // Boxes must follow one another from left to right without overlapping, as right() is the
        // last pixel column inside a box.
        EXPECT_GT(box->x(), previousRight) << box->text().toStdString();
        previousRight = box->geometry().right();
    }
    EXPECT_LT(previousRight, form->Button1->x());
    EXPECT_EQ(form->Button1->geometry(), QRect(308, 4, 46, 20));
    EXPECT_GE(form->Button1->width(), metrics.horizontalAdvance(form->Button1->text()) + 8);
}

TEST_F(TForm1Test, TabVisitsControlsInTheirFocusOrderAndComesBack)
{
    auto form = StartShown();
    const QWidget* expected[] = {form->BackBx, form->Button1, form->KeepDateBx,
                                 form->ShowBx, form->Readonlybox, form->Memo1};
    // The memo has the focus at the start, so six steps lead back to it. The order differs from
    // the one on screen, where ShowBx comes first and Button1 last.
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());  // Tab moved the focus, typed nothing
}

TEST_F(TForm1Test, SettingsFileDecidesTheStartingState)
{
    struct Case {
        const char* file;
        int textBox;
        bool backup, date, show, readOnly;
    };
    // The first row is taken as it stands. In the second, 10 is raised to the minimum of 40 and
    // the keys left out get their defaults: no backup, date kept, read-only on. In the third, 500
    // is cut to 308 and Show=2 counts as checked.
    const Case cases[] = {
        {"[Section]\nSplit=105\nBackup=1\nDate=0\nShow=1\nReadOnly=0\n", 105, true, false, true, false},
        {"[Section]\nSplit=10\nShow=0\n", 40, false, true, false, true},
        {"[Section]\nSplit=500\nShow=2\nBackup=0\nDate=1\n", 308, false, true, true, true},
    };
    for (const Case& c : cases) {
        WriteBytes(settingsPath, c.file);
        auto form = Start();
        SCOPED_TRACE(c.file);
        EXPECT_EQ(form->Memo1->height(), c.textBox);
        EXPECT_EQ(form->Splitter1->y(), c.textBox);
        EXPECT_EQ(form->Image1->y(), c.textBox + 8);
        EXPECT_EQ(form->BackBx->isChecked(), c.backup);
        EXPECT_EQ(form->KeepDateBx->isChecked(), c.date);
        EXPECT_EQ(form->ShowBx->isChecked(), c.show);
        // isVisible() would be false in any case while the window is not shown; isHidden() tells
        // whether the pane itself was hidden.
        EXPECT_EQ(form->Image1->isHidden(), !c.show);  // through ShowBxClick, before the first show
        EXPECT_EQ(form->Readonlybox->isChecked(), c.readOnly);

        form->close();
        // Closing stores the height in use, not the one asked for: a start with Split=10 reads
        // back as 40.
        EXPECT_EQ(ReadSettings(settingsPath).Split, c.textBox);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(TForm1Test, ShowImageBoxShowsAndHidesThePaneOnly)
{
    auto form = StartShown();
    QTest::mouseClick(form->ShowBx, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(form->Image1->isVisible());
    EXPECT_EQ(form->Splitter1->y(), 40);
    QTest::mouseClick(form->ShowBx, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(form->Image1->isVisible());
}

TEST_F(TForm1Test, DraggingTheDividerResizesLiveWithinItsLimits)
{
    WriteBytes(settingsPath, "[Section]\nSplit=105\n");
    auto form = StartShown();

    // 105 + 45 = 150. The pane starts below the 8 pixels of the divider, at 158, and reaches down
    // to the bar: 346 - 158 = 188.
    DragDivider(form->Splitter1, 45);
    EXPECT_EQ(form->Memo1->height(), 150);
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 158, 363, 188));

    DragDivider(form->Splitter1, -500);  // snaps shut, held open at the minimum
    EXPECT_EQ(form->Memo1->height(), 40);
    EXPECT_EQ(form->Image1->height(), 272);

    // Counted from the 40 where the divider was held, not from where the last drag pointed: 40 + 8
    // = 48.
    DragDivider(form->Splitter1, 8);  // a request of 48
    EXPECT_EQ(form->Memo1->height(), 48);

    // 48 + 500 is far past the limit. At 308 the divider ends at 316, which leaves the pane 30
    // pixels above the bar at 346.
    DragDivider(form->Splitter1, 500);
    EXPECT_EQ(form->Memo1->height(), 308);
    EXPECT_EQ(form->Splitter1->y(), 308);
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 316, 363, 30));

    form->close();
    EXPECT_EQ(ReadSettings(settingsPath).Split, 308);
}

TEST_F(TForm1Test, CommandLineOpensOnlyAFirstArgumentNamingAJpegFile)
{
    WriteBytes(dir.file("Photo One.JPG"), JpegWithComment("upper case"));
    WriteBytes(dir.file("b.jpeg"), JpegWithComment("other extension"));
    struct Case {
        std::vector<std::string> arguments;
        const char* caption;
        const char* text;
    };
    // Both files hold a readable comment, so the name decides: .JPG is accepted in upper case,
    // .jpeg is not. A first argument that does not qualify is not made up for by a good second
    // one. The loaded text gains a final line break that the stored comment lacks.
    const Case cases[] = {
        {{dir.file("Photo One.JPG"), dir.file("b.jpeg")}, "Photo One.JPG", "upper case\n"},
        {{dir.file("b.jpeg")}, "Notaline", ""},
        {{"notes.txt", dir.file("Photo One.JPG")}, "Notaline", ""},
        {{}, "Notaline", ""},
    };
    for (const Case& c : cases) {
        auto form = Start(c.arguments);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->Memo1->toPlainText(), c.text);
        // The caption is compared as a std::string, because comparing two `const char*` would
        // compare addresses.
        EXPECT_EQ(form->FileName, c.arguments.empty() || c.caption == std::string("Notaline") ? "" : c.arguments[0]);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(TForm1Test, TypedTextIsSavedWithTheOptionsOfTheBoxes)
{
    const std::string photo = dir.file("photo.jpg");
    WriteBytes(photo, JpegWithComment("old"));
    const auto openedTime = fs::file_time_type(std::chrono::seconds(1'000'000'000));
    // Must follow the writing of the photo, which sets a new time, and come before the window
    // opens it.
    fs::last_write_time(photo, openedTime);
    WriteBytes(settingsPath, "[Section]\nBackup=1\nDate=1\nReadOnly=1\n");
    auto form = StartShown({photo});

    // Selects the loaded text, so that the typing replaces "old" together with its line break.
    form->Memo1->selectAll();
    QTest::keyClicks(form->Memo1, "Grand");
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QTest::keyClicks(form->Memo1, "caf");
    QTest::sendKeyEvent(QTest::Click, form->Memo1, Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), {});
    QTest::mouseClick(form->Button1, Qt::LeftButton);

    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    // The break typed with Return is stored as CR LF. None is added at the end, because the typed
    // text does not end in one.
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("Grand\r\ncaf\xc3\xa9"));
    EXPECT_EQ(ReadBytes(photo + ".bak"), JpegWithComment("old"));
    EXPECT_EQ(fs::last_write_time(photo), openedTime);
    EXPECT_EQ(fs::status(photo).permissions() & fs::perms::all & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_EQ(form->windowTitle(), "photo.jpg");  // the window itself is unchanged

    // Unchecked, the next save leaves the file writable and the backup as it was.
    QTest::mouseClick(form->Readonlybox, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(form->BackBx, Qt::LeftButton, {}, QPoint(6, 8));
    QTest::keyClicks(form->Memo1, "!");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // The first save left the photo read-only, so this one also shows that such a file can be
    // saved again. The backup still holds "old" rather than the text of the first save.
    EXPECT_EQ(ReadBytes(photo), JpegWithComment("Grand\r\ncaf\xc3\xa9!"));
    EXPECT_NE(fs::status(photo).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(ReadBytes(photo + ".bak"), JpegWithComment("old"));
}

TEST_F(TForm1Test, LoadedCommentSavedUneditedComesBackWithCrLfBreaks)
{
    // Left is what the file holds, right what a save makes of it. CR, LF and CR LF each count as
    // one break, but LF CR counts as two. A zero byte ends the comment, so the 42 after it is
    // lost. A final break is added where there is none and not doubled where there is one.
    const std::pair<const char*, const char*> cases[] = {
        {"41 0D 0A 42 0D 0A", "41 0D 0A 42 0D 0A"},
        {"41 0A 42", "41 0D 0A 42 0D 0A"},
        {"41 0D 42", "41 0D 0A 42 0D 0A"},
        {"41 0A 0D 42", "41 0D 0A 0D 0A 42 0D 0A"},
        {"41 00 42", "41 0D 0A"},
        {"0D 0A", "0D 0A"},
        {"41 C2 A0 42 09 43", "41 C2 A0 42 09 43 0D 0A"},  // no-break space and tab kept
        {"41 FF E9 0A", "41 FF E9 0D 0A"},                  // bytes that are not UTF-8 kept
    };
    const std::string photo = dir.file("round trip.jpg");
    for (const auto& [stored, saved] : cases) {
        WriteBytes(photo, JpegWithComment(Hex(stored)));
        auto form = Start({photo});
        form->Button1Click();
        EXPECT_EQ(ReadBytes(photo), JpegWithComment(Hex(saved))) << stored;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(TForm1Test, SaveWithoutAnOpenFileDoesNothing)
{
    auto form = StartShown({"notes.txt"});
    QTest::keyClicks(form->Memo1, "text");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(shown.empty());
    // The settings folder is this same folder, so it is empty only while the window has not been
    // closed. Nothing else, photo or backup, may have been created either.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(TForm1Test, FailuresReachTheErrorDisplayAndTheWindowGoesOn)
{
    WriteBytes(settingsPath, "[Section]\nSplit=105\n");
    const std::string missing = dir.file("missing.jpg");
    auto form = Start({missing});

    // At start: the caption already names the file; the settings still apply.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromStdString("Cannot open file \"" + missing + "\". No such file or directory."));
    EXPECT_EQ(form->windowTitle(), "missing.jpg");
    EXPECT_EQ(form->Memo1->height(), 105);

    // Save of a file that has gone: the same message, and nothing is created.
    form->show();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(TForm1Test, UnwritableSettingsFileIsReportedAndTheWindowClosesAnyway)
{
    // A file where the settings folder should be: no user, root included, can
    // create a file inside it.
    const std::string notAFolder = dir.file("config");
    WriteBytes(notAFolder, "");
    // Replaces the folder chosen in SetUp and must come before the window starts. `settingsPath`
    // still names the old place and is not used here.
    setenv("XDG_CONFIG_HOME", notAFolder.c_str(), 1);
    auto form = StartShown();

    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // The one message is about writing: at the start, settings that cannot be read from this path
    // were not reported.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromStdString("Unable to write to " + notAFolder + "/notaline.ini."));
}

}  // namespace
}  // namespace notaline
