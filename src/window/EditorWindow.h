// SPDX-License-Identifier: MIT
#pragma once

#include "comment/CommentStore.h"
#include "comment/CommentText.h"
#include "core/WindowLayout.h"
#include "window/CtrlKey.h"
#include "window/MessageBoxes.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace notaline {

class Divider;
class PicturePane;

// What the window asks of the desktop besides drawing its controls; tests put
// recorders and fixed answers in their places.
struct WindowServices {
    MessageDisplay ShowError = ShowErrorBox;
    MessageDisplay ShowReport = ShowReportBox;
    CtrlKeyTest CtrlKeyHeld = notaline::CtrlKeyHeld;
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
    // settings file. With a Ctrl key held it instead adds or removes the
    // shell entry, reports which, and is Ending().
    explicit EditorWindow(const std::vector<std::string>& arguments, WindowServices services = {});

    // True after a start with Ctrl held: the window's work is done, and the
    // program ends without showing it.
    bool Ending() const { return ending_; }

    // The open file's path exactly as received; empty while no file is open.
    std::string FileName;

    QWidget* ClientArea;
    QPlainTextEdit* CommentBox;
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

    // Runs one handler, showing whatever it raises through the error display.
    void RunHandler(const std::function<void()>& handler);

protected:
    // Writes the settings; the window closes even when that fails.
    // Not after a start with Ctrl held, which leaves the settings alone.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Places the bottom bar's controls for their captions, and sizes the
    // window to the bar.
    void SizeToBottomBar();
    void SetTextBoxHeight(int height);
    void Initialize(const std::vector<std::string>& arguments);
    void ToggleShellEntry();
    void AcceptFileDrops();
    void ShowFailure(const std::string& message);

    WindowServices services_;
    CommentStore commentStore_;
    // The settings file's legacy code page, written back as it was read.
    int legacyCodePage_ = 0;
    // Reads the open file's comment and writes it back in what it read.
    CommentConversion commentText_ = CommentConversion::ForLocale(0);
    bool ending_ = false;
    // The client area's width: as designed, or wider for a translation's
    // captions.
    int clientWidth_ = ClientWidth;
};

}  // namespace notaline
