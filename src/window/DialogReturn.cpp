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

void BringBack(QWidget& dialog)
{
    if (!dialog.isVisible())
        return;
    if (OnWayland() && dialog.property(RunByRunDialog).toBool()) {
        // Ends the dialog's run, which RunDialog starts again at once.
        dialog.setProperty(ShownAgain, true);
        dialog.hide();
        return;
    }
    dialog.raise();
    dialog.activateWindow();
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
            BringBack(*dialog);
    });
    return false;
}

int RunDialog(QDialog& dialog)
{
    dialog.setProperty(RunByRunDialog, true);
    for (;;) {
        dialog.setProperty(ShownAgain, false);
        const int answer = dialog.exec();
        if (!dialog.property(ShownAgain).toBool())
            return answer;
    }
}

}  // namespace notaline
