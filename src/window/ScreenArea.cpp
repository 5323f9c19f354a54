// SPDX-License-Identifier: MIT
#include "window/ScreenArea.h"

#include "core/ScreenPlace.h"
#include "core/WindowLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace notaline {

QRect AvailableScreenArea()
{
    const QScreen* screen = QGuiApplication::screenAt(QPoint(WindowLeft, WindowTop));
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void KeepWindowWithin(QWidget& window, const QRect& area)
{
    if (area.isEmpty())
        return;
    // Moved by what the frame must move: where a position puts the frame
    // differs between platforms, and a window within the area stays put.
    const QRect frame = window.frameGeometry();
    const Rect kept = KeepWithin({frame.left(), frame.top(), frame.width(), frame.height()},
                                 {area.left(), area.top(), area.width(), area.height()});
    const QPoint by(kept.Left - frame.left(), kept.Top - frame.top());
    if (!by.isNull())
        window.move(window.pos() + by);
}

}  // namespace notaline
