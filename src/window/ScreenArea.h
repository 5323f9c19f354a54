// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

#include <functional>

class QWidget;

namespace notaline {

// The part of the screen that windows may take, without panels and docks, in
// logical pixels. Tests put a screen of their choosing in its place.
using ScreenAreaQuery = std::function<QRect()>;

// The available area of the screen at the window's design place, or of the
// primary screen when no screen covers that place.
QRect AvailableScreenArea();

// Moves the window, frame included, the least that puts it wholly within
// `area`; nothing when the area is empty (no screen to keep it on).
void KeepWindowWithin(QWidget& window, const QRect& area);

}  // namespace notaline
