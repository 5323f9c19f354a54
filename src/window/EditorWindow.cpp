// SPDX-License-Identifier: MIT
#include "window/EditorWindow.h"

#include "captions/CaptionFile.h"
#include "core/BottomBarLayout.h"
#include "core/ExceptionText.h"
#include "core/LineBreaks.h"
#include "core/Settings.h"
#include "core/ShellVerb.h"
#include "core/WindowLayout.h"
#include "platform/Utf8.h"
#include "save/SavePhotos.h"
#include "window/AccessibleNames.h"
#include "window/Application.h"
#include "window/CommentBoxLines.h"
#include "window/Divider.h"
#include "window/EditGuard.h"
#include "window/FileDrop.h"
#include "window/OpenWithDesktop.h"
#include "window/OtherCaptions.h"
#include "window/PanePictures.h"
#include "window/PicturePane.h"
#include "window/SaveNotices.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace notaline {
namespace {

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width, rect.Height);
}

// The caption and the question name the photo without its folder.
QString PhotoName(const std::string& path)
{
    return QString::fromLocal8Bit(std::filesystem::path(path).filename().string());
}

}  // namespace

EditorWindow::EditorWindow(const std::vector<std::string>& arguments, WindowServices services,
                           std::optional<ShellVerbChange> entryChange)
    : services_(std::move(services)),
      startEntryChange_(entryChange               ? entryChange
                        : services_.CtrlKeyHeld() ? std::optional(ShellVerbChange::Toggle)
                                                  : std::nullopt)
{
    ClientArea = new QWidget(this);
    Picture = new PicturePane(ClientArea);
    pictures_ = std::make_unique<PanePictures>(*Picture);
    DecodeNamedPhotoFirst(arguments);
    CreateControls();
    Initialize(arguments);
}

void EditorWindow::DecodeNamedPhotoFirst(const std::vector<std::string>& arguments)
{
    // The decode takes longer than building the window: started before it,
    // the picture is ready about when the window appears. Not for a start
    // that changes the shell entry, nor for a pane the settings hide.
    if (arguments.empty() || !IsJpegFileName(arguments.front()) || startEntryChange_)
        return;
    try {
        if (!ReadSettings(SettingsFilePath()).Show)
            return;
    } catch (const std::exception&) {  // LoadSettings reports it
        return;
    }
    pictures_->DecodeFirst(arguments.front());
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::CreateControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    move(WindowLeft, WindowTop);

    CommentBox = new QPlainTextEdit(ClientArea);
    CommentBox->setTabChangesFocus(true);
    CommentBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    CommentBox->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    CommentBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommentBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommentBox->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    CommentBox->document()->setDocumentMargin(2);
    Captions = new OtherCaptions(*CommentBox);
    AddShellEntryItem();

    TextDivider = new Divider(ClientArea);
    connect(TextDivider, &Divider::TextBoxHeightRequested, this, &EditorWindow::SetTextBoxHeight);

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
    NameFixedControls(*TextDivider, *BottomBar);
    NameCommentBox(*CommentBox, QString());
    NamePicture(*Picture, QString());
    SizeToBottomBar();
    KeepOnScreen();
    connect(ShowImageBox, &QCheckBox::toggled, this, [this] { RunHandler([this] { ShowOrHidePicture(); }); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { RunHandler([this] { Save(); }); });
    editGuard_ = std::make_unique<EditGuard>(*CommentBox, services_.AskToSave);
    connect(CommentBox, &QPlainTextEdit::textChanged, this, &EditorWindow::ShowPlaceAndEdit);

    // The focus order differs from the bar's left-to-right order on purpose.
    setTabOrder(CommentBox, BackupBox);
    setTabOrder(BackupBox, SaveButton);
    setTabOrder(SaveButton, KeepDateBox);
    setTabOrder(KeepDateBox, ShowImageBox);
    setTabOrder(ShowImageBox, ReadOnlyBox);
    CommentBox->setFocus();
    CreateShortcuts();

    SetTextBoxHeight(DesignTextBoxHeight);  // until LoadSettings applies the stored one
}

void EditorWindow::AddShellEntryItem()
{
    // For desktops where no key can be read at the start (Wayland), and for
    // users who would not guess the start with Ctrl held; the text box's menu
    // shows the box's own items after the standard ones.
    auto* separator = new QAction(CommentBox);
    separator->setSeparator(true);
    auto* item = new QAction(tr("Add or remove \"Edit Notaline\" in Open With"), CommentBox);
    connect(item, &QAction::triggered, this, [this] { ChangeShellEntry(ShellVerbChange::Toggle); });
    CommentBox->addActions({separator, item});
}

void EditorWindow::CreateShortcuts()
{
    // Window shortcuts: they work wherever the focus is, the text box included.
    const auto add = [this](QKeyCombination keys, const std::function<void()>& handler) {
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this,
                [this, handler] { RunHandler(handler); });
    };
    add(Qt::CTRL | Qt::Key_S, [this] { Save(); });
    add(Qt::CTRL | Qt::Key_O, [this] { OpenChosenPhoto(); });
    add(Qt::CTRL | Qt::Key_PageDown, [this] { OpenNeighbour(Step::Next); });
    add(Qt::CTRL | Qt::Key_PageUp, [this] { OpenNeighbour(Step::Previous); });
}

void EditorWindow::KeepOnScreen()
{
    KeepWindowWithin(*this, services_.AvailableArea());
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Some platforms know the frame once the window is shown, some only after
    // the window system has answered.
    KeepOnScreen();
    QTimer::singleShot(0, this, &EditorWindow::KeepOnScreen);
}

void EditorWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager reparents the window into its frame after the window
    // has appeared, which moves it, and tells the frame's extents: from then
    // on the frame counts, once. Without a window manager there is no frame.
    if (placedWithFrame_ || !isVisible() || frameGeometry() == geometry())
        return;
    placedWithFrame_ = true;
    KeepOnScreen();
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
    if (startEntryChange_) {
        ChangeShellEntry(*startEntryChange_);
        // Reported or failed, such a start ends here.
        ending_ = true;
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

void EditorWindow::ChangeShellEntry(ShellVerbChange change)
{
    RunHandler([this, change] {
        const bool present = ChangeShellVerb(change);
        services_.ShowReport(this, present ? tr("Application registered") : tr("Application unregistered"));
    });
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
    const auto after = qScopeGuard([this] { AfterOpening(); });
    LoadFileComment(FileName);
    pictures_->Show(FileName);
    NamePicture(*Picture, PhotoName(FileName));
}

std::optional<FolderPhotos> EditorWindow::ReadFolder() const noexcept
{
    if (FileName.empty())
        return std::nullopt;
    try {
        return FolderPhotos(FileName);
    } catch (const std::exception&) {
        // Only the photo's place and the pictures ahead need the folder here;
        // a step reports why it cannot be read.
        return std::nullopt;
    }
}

void EditorWindow::AfterOpening() noexcept
{
    editGuard_->MarkUnedited();
    const std::optional<FolderPhotos> photos = ReadFolder();
    place_ =
        photos && photos->Position() != 0 ? tr("%1 of %2").arg(photos->Position()).arg(photos->Count()) : QString();
    ShowPlaceAndEdit();
    DecodeNeighboursAhead(photos);
}

void EditorWindow::DecodeNeighboursAhead(const std::optional<FolderPhotos>& photos)
{
    // A hidden pane decodes nothing, its neighbours included.
    std::vector<std::string> neighbours;
    if (photos && ShowImageBox->isChecked()) {
        for (const Step step : {Step::Next, Step::Previous}) {
            if (std::optional<std::string> path = photos->Beside(step))
                neighbours.push_back(std::move(*path));
        }
    }
    pictures_->DecodeAhead(FileName, neighbours);
}

void EditorWindow::ShowPlaceAndEdit()
{
    QStringList parts;
    if (!place_.isEmpty())
        parts << place_;
    if (editGuard_->Edited())
        parts << tr("comment edited");
    QString state = parts.join(QStringLiteral(", "));
    // Where else the photo carries a caption, on a line of its own.
    if (const QString captions = Captions->Sentence(); !captions.isEmpty())
        state += (state.isEmpty() ? QString() : QStringLiteral("\n")) + captions;
    DescribeState(*CommentBox, *BottomBar, state);
}

bool EditorWindow::MayLeave()
{
    // Without an open photo there is nowhere to save to.
    return FileName.empty() || editGuard_->MayLeave(PhotoName(FileName), [this] { Save(); });
}

void EditorWindow::OpenDroppedFile(const std::string& droppedName)
{
    if (MayLeave())
        OpenNamedFile(droppedName);
}

void EditorWindow::OpenNeighbour(Step step)
{
    if (FileName.empty())
        return;
    const std::optional<std::string> neighbour = FolderPhotos(FileName).Beside(step);
    if (neighbour && MayLeave())
        OpenFile(*neighbour);
}

void EditorWindow::OpenChosenPhoto()
{
    const std::string folder = std::filesystem::path(FileName).parent_path().string();
    const std::optional<std::string> chosen = services_.ChoosePhoto(this, folder);
    if (chosen && MayLeave())
        OpenNamedFile(*chosen);
}

void EditorWindow::OpenNamedFile(const std::string& name)
{
    FileName.clear();
    if (IsJpegFileName(name)) {
        OpenFile(name);
        return;
    }
    setWindowTitle(tr("File not a JPEG"));
    CommentBox->clear();
    NameCommentBox(*CommentBox, QString());
    Captions->Clear();
    commentText_.Clear();
    pictures_->Clear();
    NamePicture(*Picture, QString());
    AfterOpening();
}

void EditorWindow::LoadFileComment(const std::string& path)
{
    setWindowTitle(PhotoName(path));
    NameCommentBox(*CommentBox, PhotoName(path));
    Captions->Clear();
    CommentBoxLines lines(*CommentBox, commentText_);
    ReadComment(path, lastReadTime_, lines);
    Captions->Read(path);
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
    // is saved, once for each file system; so is a hard link the save parted.
    // With the setting on, the text goes into the photo's description fields
    // too, through the same save.
    const MoreEdits description =
        Captions->AlsoDescription->isChecked() ? DescriptionEdits(EncodeUtf8(text)) : MoreEdits{};
    const PhotoSaved saved = SavePhoto(FileName, commentText_.Save(text), options, lastReadTime_, description);
    pictures_->KeepAfterSave(FileName);
    editGuard_->MarkUnedited();
    Captions->Read(FileName);
    ShowPlaceAndEdit();
    if (saved.DetachedLinks)
        services_.ShowReport(this, tr("Saved. The photo had other names (hard links): this name now holds the new "
                                      "file, and the other names keep the old content."));
    for (const SaveNotice notice : saved.Notices)
        services_.ShowReport(this, TranslatedSaveNotice(notice));
}

void EditorWindow::ShowOrHidePicture()
{
    Picture->setVisible(ShowImageBox->isChecked());
    DecodeNeighboursAhead(ShowImageBox->isChecked() ? ReadFolder() : std::nullopt);
}

void EditorWindow::OpenInViewer()
{
    if (Picture->isVisible())
        OpenWithDesktop(FileName);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    bool closing = false;
    RunHandler([&] { closing = MayLeave(); });
    if (!closing) {
        event->ignore();
        return;
    }
    RunHandler([this] { SaveSettings(); });
    event->accept();
}

void EditorWindow::RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        services_.ShowError(this, QString::fromLocal8Bit(WindowText(error)));
    }
}

void EditorWindow::ShowFailure(const std::string& message)
{
    services_.ShowError(this, QString::fromLocal8Bit(ExceptionText(message)));
}

}  // namespace notaline
