// SPDX-License-Identifier: MIT
#include "window/CtrlKey.h"

#include <QGuiApplication>

namespace notaline {

bool CtrlKeyHeld()
{
    // Only an X11 server answers for the keyboard as it is now. Wayland tells
    // a program of its keys once one of its windows has the focus, and none
    // has at the start: there the answer would be a guess, so it is no.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace notaline
