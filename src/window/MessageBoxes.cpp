// SPDX-License-Identifier: MIT
#include "window/MessageBoxes.h"

#include "window/Application.h"

#include <QMessageBox>

namespace notaline {

namespace {

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    BelongTo(box, owner);
    box.exec();
}

}  // namespace

void ShowErrorBox(QWidget* owner, const QString& text)
{
    ShowBox(owner, QMessageBox::Critical, text);
}

void ShowReportBox(QWidget* owner, const QString& text)
{
    ShowBox(owner, QMessageBox::NoIcon, text);
}

void BelongTo(QDialog& dialog, QWidget* owner)
{
    QWidget* const window = owner != nullptr ? owner->window() : nullptr;
    if (window == nullptr || !window->isVisible()) {
        dialog.setWindowModality(Qt::ApplicationModal);
        return;
    }
    // A parent makes the dialog transient for the window; the flags are
    // given again because setParent resets them to a child's.
    dialog.setParent(window, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(Qt::WindowModal);
}

}  // namespace notaline
