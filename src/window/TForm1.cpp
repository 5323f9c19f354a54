// SPDX-License-Identifier: MIT
#include "window/TForm1.h"

#include "core/ExceptionText.h"
#include "core/LineBreaks.h"
#include "core/SaveComment.h"
#include "core/Settings.h"
#include "core/ShellVerb.h"
#include "core/WindowLayout.h"
#include "window/Application.h"
#include "window/Divider.h"
#include "window/FileDrop.h"
#include "window/MemoLines.h"
#include "window/OpenWithDesktop.h"
#include "window/PicturePane.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

namespace notaline {
namespace {

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width, rect.Height);
}

// The bottom bar's controls at their design places, left to right.
constexpr Rect ShowBxPlace{4, 6, 78, 17};
constexpr Rect BackBxPlace{86, 6, 59, 17};
constexpr Rect KeepDateBxPlace{151, 6, 71, 17};
constexpr Rect ReadonlyboxPlace{228, 6, 69, 17};
constexpr Rect Button1Place{308, 4, 46, 20};
// Between two check boxes moved apart by a wide caption; each box already
// keeps a few pixels of margin behind its caption.
constexpr int CheckBoxMinGap = 2;

}  // namespace

TForm1::TForm1(const std::vector<std::string>& arguments, FormServices services) : services_(std::move(services))
{
    CreateControls();
    FormCreate(arguments);
}

void TForm1::CreateControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // The margin lies inside Qt's client area: the window manager draws only
    // the frame, and the controls live in ClientArea, inset on every side.
    setFixedSize(ClientWidth + 2 * BorderMargin, ClientHeight + 2 * BorderMargin);
    move(WindowLeft, WindowTop);

    ClientArea = new QWidget(this);
    ClientArea->setGeometry(BorderMargin, BorderMargin, ClientWidth, ClientHeight);

    Memo1 = new QPlainTextEdit(ClientArea);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Memo1->document()->setDocumentMargin(2);

    Splitter1 = new Divider(ClientArea);
    connect(Splitter1, &Divider::TextBoxHeightRequested, this, &TForm1::SetTextBoxHeight);

    Image1 = new PicturePane(ClientArea);
    connect(Image1, &PicturePane::DecodeFailed, this,
            [this](const QString& message) { ShowFailure(message.toStdString()); });
    connect(Image1, &PicturePane::DoubleClicked, this, [this] { RunHandler([this] { Image1DblClick(); }); });

    Panel1 = new QWidget(ClientArea);
    ShowBx = new QCheckBox(QStringLiteral("Show image"), Panel1);
    BackBx = new QCheckBox(QStringLiteral("Backup"), Panel1);
    KeepDateBx = new QCheckBox(QStringLiteral("Keep date"), Panel1);
    Readonlybox = new QCheckBox(QStringLiteral("Readonly"), Panel1);
    Button1 = new QPushButton(QStringLiteral("Save"), Panel1);
    ShowBx->setChecked(true);
    KeepDateBx->setChecked(true);
    Button1->setAutoDefault(false);
    PlaceBottomBarControls();
    connect(ShowBx, &QCheckBox::toggled, this, [this] { RunHandler([this] { ShowBxClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { Button1Click(); }); });

    // The focus order differs from the bar's left-to-right order on purpose.
    setTabOrder(Memo1, BackBx);
    setTabOrder(BackBx, Button1);
    setTabOrder(Button1, KeepDateBx);
    setTabOrder(KeepDateBx, ShowBx);
    setTabOrder(ShowBx, Readonlybox);
    Memo1->setFocus();

    SetTextBoxHeight(DesignTextBoxHeight);  // until LoadSettings applies the stored one
}

void TForm1::PlaceBottomBarControls()
{
    // The box-to-caption spacing of the places drawn for 13-pixel text.
    Panel1->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));

    // A caption wider than its design place widens its check box, and moves
    // the boxes to its right along as far as needed, rather than being cut
    // off: the fonts differ from those the places were drawn for.
    int previousRight = 0;
    const auto placeCheckBox = [&](QCheckBox* box, const Rect& at) {
        const int left = std::max(at.Left, previousRight + CheckBoxMinGap);
        const int width = std::max(at.Width, box->sizeHint().width());
        box->setGeometry(left, at.Top, width, at.Height);
        previousRight = left + width;
    };
    placeCheckBox(ShowBx, ShowBxPlace);
    placeCheckBox(BackBx, BackBxPlace);
    placeCheckBox(KeepDateBx, KeepDateBxPlace);
    placeCheckBox(Readonlybox, ReadonlyboxPlace);
    Button1->setGeometry(ToQRect(Button1Place));
}

void TForm1::SetTextBoxHeight(int height)
{
    const WindowLayout layout = LayOutWindow(ClampTextBoxHeight(height));
    Memo1->setGeometry(ToQRect(layout.TextBox));
    Splitter1->setGeometry(ToQRect(layout.Divider));
    Image1->setGeometry(ToQRect(layout.Pane));
    Panel1->setGeometry(ToQRect(layout.BottomBar));
}

void TForm1::FormCreate(const std::vector<std::string>& arguments)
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

void TForm1::ToggleShellEntry()
{
    RunHandler([this] {
        const bool added = ToggleShellVerb();
        services_.ShowReport(added ? QStringLiteral("Application registered")
                                   : QStringLiteral("Application unregistered"));
    });
    // Reported or failed, the start with Ctrl held ends here.
    ending_ = true;
}

void TForm1::AcceptFileDrops()
{
    auto* drops =
        new FileDropFilter([this](const std::string& firstFile) { RunHandler([&] { WMDropFiles(firstFile); }); }, this);
    // The picture pane, the divider and the bottom bar take no drops of their
    // own, so drops on them come to the window. The text box takes drops of
    // text; its viewport is where they arrive.
    drops->Watch(this);
    drops->Watch(Memo1->viewport());
}

void TForm1::OpenFile(const std::string& path)
{
    FileName = path;
    LoadFileComment(FileName);
    Image1->LoadFromFile(FileName);
}

void TForm1::WMDropFiles(const std::string& droppedName)
{
    FileName.clear();
    if (IsJpegFileName(droppedName)) {
        OpenFile(droppedName);
        return;
    }
    setWindowTitle(QStringLiteral("File not a JPEG"));
    Memo1->clear();
    commentText_.Clear();
    Image1->Clear();
}

void TForm1::LoadFileComment(const std::string& path)
{
    // The caption shows the file's name without its folder.
    setWindowTitle(QString::fromLocal8Bit(std::filesystem::path(path).filename().string()));
    MemoLines lines(*Memo1, commentText_);
    commentStore_.ReadComment(path, lines);
}

void TForm1::LoadSettings()
{
    const Settings settings = ReadSettings(SettingsFilePath());
    SetTextBoxHeight(settings.Split);
    BackBx->setChecked(settings.Backup);
    KeepDateBx->setChecked(settings.Date);
    ShowBx->setChecked(settings.Show);
    Readonlybox->setChecked(settings.ReadOnly);
}

void TForm1::SaveSettings()
{
    Settings settings;
    settings.Split = Memo1->height();
    settings.Backup = BackBx->isChecked();
    settings.Date = KeepDateBx->isChecked();
    settings.Show = ShowBx->isChecked();
    settings.ReadOnly = Readonlybox->isChecked();
    settings.LegacyCodePage = legacyCodePage_;
    WriteSettings(SettingsFilePath(), settings);
}

void TForm1::Button1Click()
{
    if (FileName.empty())
        return;
    // The raw text keeps what plain-text export would alter (a no-break space
    // would become a blank); its paragraph separators become CR LF here.
    const std::u16string text = WithCrLfBreaks(Memo1->document()->toRawText().toStdU16String());
    SaveOptions options;
    options.Backup = BackBx->isChecked();
    options.KeepDate = KeepDateBx->isChecked();
    options.ReadOnly = Readonlybox->isChecked();
    SaveComment(commentStore_, FileName, commentText_.Save(text), options);
}

void TForm1::ShowBxClick()
{
    Image1->setVisible(ShowBx->isChecked());
}

void TForm1::Image1DblClick()
{
    if (Image1->isVisible())
        OpenWithDesktop(FileName);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!ending_)
        RunHandler([this] { SaveSettings(); });
    event->accept();
}

void TForm1::RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowFailure(error.what());
    }
}

void TForm1::ShowFailure(const std::string& message)
{
    services_.ShowError(QString::fromLocal8Bit(ExceptionText(message)));
}

}  // namespace notaline
