// SPDX-License-Identifier: MIT
#include "window/MessageBoxes.h"

#include "window/Application.h"
#include "window/DialogReturn.h"

#include <QMessageBox>

namespace notaline {

namespace {

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    BelongTo(box, owner);
    (void)RunDialog(box);  // one OK button: nothing to answer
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
        // Above every window, so that another editor of the program, which
        // stays on top, does not hide it (the report of a start with Ctrl
        // held while an editor is open).
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog.setWindowModality(Qt::ApplicationModal);
        return;
    }
    // A parent makes the dialog transient for the window; the flags are
    // given again because setParent resets them to a child's.
    dialog.setParent(window, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowModality(Qt::WindowModal);
}

}  // namespace notaline
