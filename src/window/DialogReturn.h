// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QApplication;
class QDialog;

namespace notaline {

// Brings the modal dialog back above the window it blocks, with the keys,
// whenever that window is activated (the user clicked it, or switched to
// it). Under X11 a window manager keeps a transient dialog above its window,
// and the dialog is raised and activated as well. A Wayland compositor gives
// the clicked window the keys and stacks it on top, and the toolkit then
// drops every key that window gets, so the question would sit unseen under a
// window that cannot be used. Asking to activate the dialog is no help there:
// Qt 6.4 sends the request for the focused window instead, and sway turns
// such requests into a mere urgency hint by default. What every compositor
// does is focus a window that appears: a dialog run by RunDialog is shown
// anew, above the window and with the keys, and its run goes on; a few times
// more, a moment apart, while the compositor still keeps the keys with the
// window just clicked.
class DialogReturn : public QObject {
    Q_OBJECT

public:
    explicit DialogReturn(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs the modal dialog as QDialog::exec does, and answers as it does; a
// dialog that DialogReturn shows anew runs on until it is answered.
int RunDialog(QDialog& dialog);

}  // namespace notaline
