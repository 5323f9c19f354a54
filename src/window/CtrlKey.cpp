// SPDX-License-Identifier: MIT
#include "window/CtrlKey.h"

#include <QGuiApplication>

namespace notaline {

bool CtrlKeyHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace notaline
