// SPDX-License-Identifier: MIT
#include "window/DialogReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace notaline {
namespace {

// The dialog's properties: run by RunDialog, and hidden only to be shown
// again.
constexpr char RunByRunDialog[] = "notaline-run-dialog";
constexpr char ShownAgain[] = "notaline-shown-again";

// Whether the modal `dialog` blocks `window`: a dialog modal to the whole
// program blocks every window, one modal to its window blocks that window.
bool Blocks(const QWidget& dialog, const QWidget& window)
{
    if (dialog.windowModality() == Qt::ApplicationModal)
        return true;
    const QWidget* const owner = dialog.parentWidget();
    return owner != nullptr && owner->window() == &window;
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// How often a dialog is shown anew for one activation of the window it
// blocks, and how long a compositor is given to focus it each time.
constexpr int ShowingsAtMost = 3;
constexpr int FocusWait = 300;  // ms

void BringBack(QWidget& dialog, int showings)
{
    if (!dialog.isVisible() || dialog.isActiveWindow())
        return;
    if (!OnWayland() || !dialog.property(RunByRunDialog).toBool()) {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    if (showings == ShowingsAtMost)
        return;
    // Ends the dialog's run, which RunDialog starts again at once. mutter
    // may still give the keys to the window just clicked when the dialog
    // appears, as the click is newer than the dialog: then once more.
    dialog.setProperty(ShownAgain, true);
    dialog.hide();
    QTimer::singleShot(FocusWait, &dialog, [&dialog, showings] { BringBack(dialog, showings + 1); });
}

}  // namespace

DialogReturn::DialogReturn(QApplication& application) : QObject(&application)
{
    application.installEventFilter(this);
}

bool DialogReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    QWidget* const dialog = QApplication::activeModalWidget();
    if (window == nullptr || !window->isWindow() || dialog == nullptr || window == dialog || !Blocks(*dialog, *window))
        return false;
    // After the activation has been dealt with, or the window would take the
    // keys back at once.
    QTimer::singleShot(0, dialog, [dialog = QPointer<QWidget>(dialog)] {
        if (dialog != nullptr)
            BringBack(*dialog, 0);
    });
    return false;
}

int RunDialog(QDialog& dialog)
{
    dialog.setProperty(RunByRunDialog, true);
    // Qt 6.4 would ask the compositor to activate the focused window, the
    // editor, as the dialog appears, taking the keys back from the dialog
    // the compositor has just focused.
    if (OnWayland())
        dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    for (;;) {
        dialog.setProperty(ShownAgain, false);
        const int answer = dialog.exec();
        if (!dialog.property(ShownAgain).toBool())
            return answer;
    }
}

}  // namespace notaline
