// SPDX-License-Identifier: MIT
#include "window/ScreenArea.h"

#include "core/WindowLayout.h"

#include <QGuiApplication>
#include <QScreen>

namespace notaline {

QRect AvailableScreenArea()
{
    const QScreen* screen = QGuiApplication::screenAt(QPoint(WindowLeft, WindowTop));
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace notaline
