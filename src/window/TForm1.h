#pragma once

#include "complib/JPEG_Utils.h"
#include "window/ErrorBox.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace notaline {

class Divider;

// The editor window: the open file's comment as editable text, the picture
// pane below it, and the bottom bar with the save options and Save. Every
// handler is a few lines that call the core, and catches its own failures:
// they reach the user through the error display and the window goes on.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate: opens the first of the command-line arguments (those
    // after the program's name) when it names a JPEG file, then applies the
    // settings file.
    explicit TForm1(const std::vector<std::string>& arguments, ErrorDisplay showError = ShowErrorBox);

    // The open file's path exactly as received; empty while no file is open.
    std::string FileName;

    QWidget* ClientArea;
    QPlainTextEdit* Memo1;
    Divider* Splitter1;
    QWidget* Image1;
    QWidget* Panel1;
    QCheckBox* ShowBx;
    QCheckBox* BackBx;
    QCheckBox* KeepDateBx;
    QCheckBox* Readonlybox;
    QPushButton* Button1;

    // The opening sequence for a name that passed IsJpegFileName.
    void OpenFile(const std::string& path);
    // Caption := the file's name; its comment into the text box.
    void LoadFileComment(const std::string& path);

    void LoadSettings();
    void SaveSettings();

    void Button1Click();
    void ShowBxClick();

    // Runs one handler, showing whatever it raises through the error display.
    void RunHandler(const std::function<void()>& handler);

protected:
    // FormClose: writes the settings; the window closes even when that fails.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void PlaceBottomBarControls();
    void SetTextBoxHeight(int height);
    void FormCreate(const std::vector<std::string>& arguments);

    ErrorDisplay showError_;
    JPEG_Utils commentStore_;
};

}  // namespace notaline
