// SPDX-License-Identifier: MIT
#pragma once

#include "core/FolderPhotos.h"
#include "core/ShellVerb.h"
#include "core/WindowLayout.h"
#include "formats/CommentRead.h"
#include "formats/CommentText.h"
#include "formats/JpegName.h"
#include "window/CtrlKey.h"
#include "window/LeaveQuestion.h"
#include "window/MessageBoxes.h"
#include "window/PhotoDialog.h"
#include "window/ScreenArea.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace notaline {

class Divider;
class EditGuard;
class OtherCaptions;
class PanePictures;
class PicturePane;

// What the window asks of the desktop besides drawing its controls; tests put
// recorders and fixed answers in their places.
struct WindowServices {
    MessageDisplay ShowError = ShowErrorBox;
    MessageDisplay ShowReport = ShowReportBox;
    CtrlKeyTest CtrlKeyHeld = notaline::CtrlKeyHeld;
    LeaveQuestion AskToSave = AskToSaveBox;
    PhotoChooser ChoosePhoto = ChoosePhotoDialog;
    ScreenAreaQuery AvailableArea = AvailableScreenArea;
};

// The editor window: the open file's comment as editable text, the picture
// pane below it, and the bottom bar with the save options and Save. Every
// handler is a few lines that call the core, and catches its own failures:
// they reach the user through the error display and the window goes on.
class EditorWindow : public QWidget {
    Q_OBJECT

public:
    // Opens the first of the command-line arguments (those
    // after the program's name) when it names a JPEG file, then applies the
    // settings file. With `entryChange` asked (the command line's
    // --add-open-with and the like), or else with a Ctrl key held (a toggle),
    // it instead changes the shell entry, reports what it is now, and is
    // Ending().
    explicit EditorWindow(const std::vector<std::string>& arguments, WindowServices services = {},
                          std::optional<ShellVerbChange> entryChange = std::nullopt);
    // Waits for a picture being decoded ahead, before the pane goes.
    ~EditorWindow() override;

    // True after a start that changed the shell entry: the window's work is
    // done, and the program ends without showing it.
    bool Ending() const { return ending_; }

    // The open file's path exactly as received; empty while no file is open.
    std::string FileName;

    QWidget* ClientArea;
    QPlainTextEdit* CommentBox;
    // The photo's other captions, in the text box's placeholder and menu.
    OtherCaptions* Captions;
    Divider* TextDivider;
    PicturePane* Picture;
    QWidget* BottomBar;
    QCheckBox* ShowImageBox;
    QCheckBox* BackupBox;
    QCheckBox* KeepDateBox;
    QCheckBox* ReadOnlyBox;
    QPushButton* SaveButton;

    // The opening sequence for a name that passed IsJpegFileName: the
    // comment, then the picture. A failure ends it where it happens.
    void OpenFile(const std::string& path);
    // Caption := the file's name; its comment into the text box.
    void LoadFileComment(const std::string& path);

    void LoadSettings();
    void SaveSettings();

    // Saves the text box as the open file's comment, with the options the
    // boxes set; nothing while no file is open.
    void Save();
    // Shows or hides the picture pane as the Show image box says.
    void ShowOrHidePicture();
    // Hands the open file to the desktop's default application for its type.
    void OpenInViewer();
    // A drop of files anywhere on the window, with the first file's path:
    // opens it when it names a JPEG file, and otherwise says so in the
    // caption and empties the window.
    void OpenDroppedFile(const std::string& droppedName);
    // Ctrl+Page Down and Ctrl+Page Up: opens the next or the previous photo
    // of the open photo's folder; nothing at either end.
    void OpenNeighbour(Step step);
    // Ctrl+O: opens the photo chosen in a file dialog that starts in the
    // open photo's folder.
    void OpenChosenPhoto();

    // Whether the window may leave the open photo's comment: it is not
    // edited, or the user has it saved (a failed save raises) or discarded.
    bool MayLeave();

    // Adds, removes or toggles the shell entry and reports whether it is
    // there now ("Application registered" or "Application unregistered"); a
    // failure is shown instead. Also the text box's menu item, a toggle.
    void ChangeShellEntry(ShellVerbChange change);

    // Runs one handler, showing whatever it raises through the error display.
    void RunHandler(const std::function<void()>& handler);

protected:
    // Writes the settings; the window closes even when that fails.
    // Not after a start with Ctrl held, which leaves the settings alone.
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window on the screen as it appears, and once more when the
    // window manager has framed it: the frame is kept on the screen too.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Starts decoding the photo the command line names, if it is to be shown.
    void DecodeNamedPhotoFirst(const std::vector<std::string>& arguments);
    void CreateControls();
    void AddShellEntryItem();
    void CreateShortcuts();
    // Places the bottom bar's controls for their captions, and sizes the
    // window to the bar.
    void SizeToBottomBar();
    void KeepOnScreen();
    void SetTextBoxHeight(int height);
    void Initialize(const std::vector<std::string>& arguments);
    void AcceptFileDrops();
    // Opens a name that passed no JPEG test yet, as a drop does.
    void OpenNamedFile(const std::string& name);
    // After an opening, whether it succeeded or not: the text as it stands is
    // the unedited one, the photo's place is shown, its neighbours decoded.
    void AfterOpening() noexcept;
    // The open photo's folder; nothing without an open photo or when the
    // folder cannot be read.
    std::optional<FolderPhotos> ReadFolder() const noexcept;
    void DecodeNeighboursAhead(const std::optional<FolderPhotos>& photos);
    void ShowPlaceAndEdit();
    void ShowFailure(const std::string& message);

    WindowServices services_;
    // What the start asks of the shell entry instead of opening the window.
    std::optional<ShellVerbChange> startEntryChange_;
    // The photo's modification time at its last read, which keep-date puts back.
    FileTime lastReadTime_{};
    // The settings file's legacy code page, written back as it was read.
    int legacyCodePage_ = 0;
    // Reads the open file's comment and writes it back in what it read.
    CommentConversion commentText_ = CommentConversion::ForLocale(0);
    std::unique_ptr<EditGuard> editGuard_;
    // "3 of 120", or empty when the folder could not be read.
    QString place_;
    std::unique_ptr<PanePictures> pictures_;
    bool ending_ = false;
    // The client area's width: as designed, or wider for a translation's
    // captions.
    int clientWidth_ = ClientWidth;
    // Whether the window has been placed with its frame, which a window
    // manager adds after the window has appeared; the user moves it after.
    bool placedWithFrame_ = false;
};

}  // namespace notaline
