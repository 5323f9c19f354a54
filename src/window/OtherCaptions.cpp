// SPDX-License-Identifier: MIT
#include "window/OtherCaptions.h"

#include "captions/CaptionFile.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringList>
#include <QTextCursor>

#include <exception>
#include <memory>

namespace notaline {

OtherCaptions::OtherCaptions(QPlainTextEdit& box) : QObject(&box), box_(box)
{
    UseDescription = new QAction(tr("Use the description"), this);
    UseDescription->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    UseDescription->setShortcutContext(Qt::WidgetShortcut);
    UseDescription->setEnabled(false);
    box_.addAction(UseDescription);  // so that its shortcut works in the text box
    connect(UseDescription, &QAction::triggered, this, [this] {
        if (!summary_.Description)
            return;
        // Through the cursor, not setPlainText: Ctrl+Z gives the text back,
        // and the text box counts it as edited.
        QTextCursor cursor(box_.document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(QString::fromStdString(*summary_.Description));
        box_.setTextCursor(cursor);
    });

    AlsoDescription = new QAction(tr("Save also as the description"), this);
    AlsoDescription->setCheckable(true);
    box_.addAction(AlsoDescription);

    // The Menu key opens the menu by itself; Shift+F10 does so in most
    // desktops' programs, and here too.
    box_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&box_, &QWidget::customContextMenuRequested, this, &OtherCaptions::OpenMenu);
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &box_);
    shiftF10->setContext(Qt::WidgetShortcut);
    connect(shiftF10, &QShortcut::activated, this, [this] { OpenMenu(box_.cursorRect().center()); });
}

void OtherCaptions::OpenMenu(const QPoint& at)
{
    // `at` is in the viewport's coordinates, as the text box reports it.
    const std::unique_ptr<QMenu> menu(box_.createStandardContextMenu(at));
    // The box's own items: ours, and any the window adds after them.
    menu->addSeparator();
    menu->addActions(box_.actions());
    menu->exec(box_.viewport()->mapToGlobal(at));
}

void OtherCaptions::Read(const std::string& path)
{
    const QString comment = box_.toPlainText();
    hasComment_ = !comment.trimmed().isEmpty();
    try {
        Show(SummarizeCaptions(ReadPhotoCaptions(path), comment.toStdString()));
    } catch (const std::exception&) {
        Show({});
    }
}

void OtherCaptions::Clear()
{
    hasComment_ = false;
    Show({});
}

void OtherCaptions::Show(const CaptionSummary& summary)
{
    summary_ = summary;
    UseDescription->setEnabled(summary_.Description.has_value());
    const bool descriptionInPlace = summary_.Description && !hasComment_;
    box_.setPlaceholderText(descriptionInPlace ? QString::fromStdString(*summary_.Description) : QString());
}

QString OtherCaptions::Sentence() const
{
    if (summary_.Fields.empty())
        return {};
    QStringList fields;
    for (const std::string_view field : summary_.Fields)
        fields << QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size()));
    QString sentence = tr("Captions besides the comment: %1.").arg(fields.join(QStringLiteral(", ")));
    if (!summary_.Description)
        return sentence;
    if (!hasComment_)
        return sentence + QLatin1Char(' ')
               + tr("The photo has no comment: the text box's menu can take its description (Ctrl+Shift+D).");
    return sentence + QLatin1Char(' ')
           + (summary_.AgreesWithComment ? tr("The description agrees with the comment.")
                                         : tr("The description differs from the comment."));
}

}  // namespace notaline
