// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace notaline {

// What a screen reader says of the window's controls: their names and, where
// the name alone does not tell how to use a control, a description. All of
// it in the user's language.

// The controls whose names never change: the divider and the bottom bar.
void NameFixedControls(QWidget& divider, QWidget& bottomBar);

// The text box as the photo's comment and the pane as its picture, both
// naming the photo; unnamed photos (none open) give the plain names.
void NameCommentBox(QWidget& commentBox, const QString& photoName);
void NamePicture(QWidget& picture, const QString& photoName);

// The photo's place in its folder and whether its comment is edited ("3 of
// 22, comment edited"), told with the text box, where the focus is, and with
// the bottom bar.
void DescribeState(QWidget& commentBox, QWidget& bottomBar, const QString& state);

}  // namespace notaline
