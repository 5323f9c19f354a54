// SPDX-License-Identifier: MIT
#include "window/EditorWindow.h"

#include "core/BottomBarLayout.h"
#include "core/ExceptionText.h"
#include "core/LineBreaks.h"
#include "core/SaveComment.h"
#include "core/Settings.h"
#include "core/ShellVerb.h"
#include "core/WindowLayout.h"
#include "window/Application.h"
#include "window/CommentBoxLines.h"
#include "window/Divider.h"
#include "window/FileDrop.h"
#include "window/OpenWithDesktop.h"
#include "window/PicturePane.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>
#include <filesystem>
#include <utility>

namespace notaline {
namespace {

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width, rect.Height);
}

}  // namespace

EditorWindow::EditorWindow(const std::vector<std::string>& arguments, WindowServices services)
    : services_(std::move(services))
{
    CreateControls();
    Initialize(arguments);
}

void EditorWindow::CreateControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    move(WindowLeft, WindowTop);

    ClientArea = new QWidget(this);

    CommentBox = new QPlainTextEdit(ClientArea);
    CommentBox->setTabChangesFocus(true);
    CommentBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    CommentBox->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CommentBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommentBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommentBox->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    CommentBox->document()->setDocumentMargin(2);

    TextDivider = new Divider(ClientArea);
    connect(TextDivider, &Divider::TextBoxHeightRequested, this, &EditorWindow::SetTextBoxHeight);

    Picture = new PicturePane(ClientArea);
    connect(Picture, &PicturePane::DecodeFailed, this,
            [this](const QString& message) { ShowFailure(message.toStdString()); });
    connect(Picture, &PicturePane::DoubleClicked, this, [this] { RunHandler([this] { OpenInViewer(); }); });

    BottomBar = new QWidget(ClientArea);
    ShowImageBox = new QCheckBox(tr("Show image"), BottomBar);
    BackupBox = new QCheckBox(tr("Backup"), BottomBar);
    KeepDateBox = new QCheckBox(tr("Keep date"), BottomBar);
    ReadOnlyBox = new QCheckBox(tr("Readonly"), BottomBar);
    SaveButton = new QPushButton(tr("Save"), BottomBar);
    ShowImageBox->setChecked(true);
    KeepDateBox->setChecked(true);
    SaveButton->setAutoDefault(false);
    SizeToBottomBar();
    connect(ShowImageBox, &QCheckBox::toggled, this, [this] { RunHandler([this] { ShowOrHidePicture(); }); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { RunHandler([this] { Save(); }); });

    // The focus order differs from the bar's left-to-right order on purpose.
    setTabOrder(CommentBox, BackupBox);
    setTabOrder(BackupBox, SaveButton);
    setTabOrder(SaveButton, KeepDateBox);
    setTabOrder(KeepDateBox, ShowImageBox);
    setTabOrder(ShowImageBox, ReadOnlyBox);
    CommentBox->setFocus();

    SetTextBoxHeight(DesignTextBoxHeight);  // until LoadSettings applies the stored one
}

void EditorWindow::SizeToBottomBar()
{
    // The box-to-caption spacing of the places drawn for 13-pixel text.
    BottomBar->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));

    // The captions' widths in this font and language decide the places, and
    // the window's width where a translation needs more than English.
    BottomBarCaptions needed;
    needed.ShowImageBox = ShowImageBox->sizeHint().width();
    needed.BackupBox = BackupBox->sizeHint().width();
    needed.KeepDateBox = KeepDateBox->sizeHint().width();
    needed.ReadOnlyBox = ReadOnlyBox->sizeHint().width();
    needed.SaveText = SaveButton->fontMetrics().horizontalAdvance(SaveButton->text());
    const BottomBarLayout bar = LayOutBottomBar(needed);
    ShowImageBox->setGeometry(ToQRect(bar.ShowImageBox));
    BackupBox->setGeometry(ToQRect(bar.BackupBox));
    KeepDateBox->setGeometry(ToQRect(bar.KeepDateBox));
    ReadOnlyBox->setGeometry(ToQRect(bar.ReadOnlyBox));
    SaveButton->setGeometry(ToQRect(bar.SaveButton));

    // The margin lies inside Qt's client area: the window manager draws only
    // the frame, and the controls live in ClientArea, inset on every side.
    clientWidth_ = bar.ClientWidth;
    setFixedSize(clientWidth_ + 2 * BorderMargin, ClientHeight + 2 * BorderMargin);
    ClientArea->setGeometry(BorderMargin, BorderMargin, clientWidth_, ClientHeight);
}

void EditorWindow::SetTextBoxHeight(int height)
{
    const WindowLayout layout = LayOutWindow(ClampTextBoxHeight(height), clientWidth_);
    CommentBox->setGeometry(ToQRect(layout.TextBox));
    TextDivider->setGeometry(ToQRect(layout.Divider));
    Picture->setGeometry(ToQRect(layout.Pane));
    BottomBar->setGeometry(ToQRect(layout.BottomBar));
}

void EditorWindow::Initialize(const std::vector<std::string>& arguments)
{
    FileName.clear();
    if (services_.CtrlKeyHeld()) {
        ToggleShellEntry();
        return;
    }
    AcceptFileDrops();
    // The settings are applied after the file is opened, but its comment is
    // read in the code page they may name.
    legacyCodePage_ = ReadSettings(SettingsFilePath()).LegacyCodePage;
    commentText_ = CommentConversion::ForLocale(legacyCodePage_);
    if (!arguments.empty() && IsJpegFileName(arguments.front()))
        RunHandler([&] { OpenFile(arguments.front()); });
    RunHandler([this] { LoadSettings(); });
}

void EditorWindow::ToggleShellEntry()
{
    RunHandler([this] {
        const bool added = ToggleShellVerb();
        services_.ShowReport(added ? tr("Application registered") : tr("Application unregistered"));
    });
    // Reported or failed, the start with Ctrl held ends here.
    ending_ = true;
}

void EditorWindow::AcceptFileDrops()
{
    auto* drops = new FileDropFilter(
        [this](const std::string& firstFile) { RunHandler([&] { OpenDroppedFile(firstFile); }); }, this);
    // The picture pane, the divider and the bottom bar take no drops of their
    // own, so drops on them come to the window. The text box takes drops of
    // text; its viewport is where they arrive.
    drops->Watch(this);
    drops->Watch(CommentBox->viewport());
}

void EditorWindow::OpenFile(const std::string& path)
{
    FileName = path;
    LoadFileComment(FileName);
    Picture->LoadFromFile(FileName);
}

void EditorWindow::OpenDroppedFile(const std::string& droppedName)
{
    FileName.clear();
    if (IsJpegFileName(droppedName)) {
        OpenFile(droppedName);
        return;
    }
    setWindowTitle(tr("File not a JPEG"));
    CommentBox->clear();
    commentText_.Clear();
    Picture->Clear();
}

void EditorWindow::LoadFileComment(const std::string& path)
{
    // The caption shows the file's name without its folder.
    setWindowTitle(QString::fromLocal8Bit(std::filesystem::path(path).filename().string()));
    CommentBoxLines lines(*CommentBox, commentText_);
    commentStore_.ReadComment(path, lines);
}

void EditorWindow::LoadSettings()
{
    const Settings settings = ReadSettings(SettingsFilePath());
    SetTextBoxHeight(settings.Split);
    BackupBox->setChecked(settings.Backup);
    KeepDateBox->setChecked(settings.Date);
    ShowImageBox->setChecked(settings.Show);
    ReadOnlyBox->setChecked(settings.ReadOnly);
}

void EditorWindow::SaveSettings()
{
    Settings settings;
    settings.Split = CommentBox->height();
    settings.Backup = BackupBox->isChecked();
    settings.Date = KeepDateBox->isChecked();
    settings.Show = ShowImageBox->isChecked();
    settings.ReadOnly = ReadOnlyBox->isChecked();
    settings.LegacyCodePage = legacyCodePage_;
    WriteSettings(SettingsFilePath(), settings);
}

void EditorWindow::Save()
{
    if (FileName.empty())
        return;
    // The raw text keeps what plain-text export would alter (a no-break space
    // would become a blank); its paragraph separators become CR LF here.
    const std::u16string text = WithCrLfBreaks(CommentBox->document()->toRawText().toStdU16String());
    SaveOptions options;
    options.Backup = BackupBox->isChecked();
    options.KeepDate = KeepDateBox->isChecked();
    options.ReadOnly = ReadOnlyBox->isChecked();
    // What the photo's file system could not keep is said once the comment
    // is saved, once for each file system.
    for (const std::string& notice : SaveComment(commentStore_, FileName, commentText_.Save(text), options))
        services_.ShowReport(QString::fromStdString(notice));
}

void EditorWindow::ShowOrHidePicture()
{
    Picture->setVisible(ShowImageBox->isChecked());
}

void EditorWindow::OpenInViewer()
{
    if (Picture->isVisible())
        OpenWithDesktop(FileName);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (!ending_)
        RunHandler([this] { SaveSettings(); });
    event->accept();
}

void EditorWindow::RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowFailure(error.what());
    }
}

void EditorWindow::ShowFailure(const std::string& message)
{
    services_.ShowError(QString::fromLocal8Bit(ExceptionText(message)));
}

}  // namespace notaline
