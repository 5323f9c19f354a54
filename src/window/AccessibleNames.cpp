// SPDX-License-Identifier: MIT
#include "window/AccessibleNames.h"

#include <QCoreApplication>
#include <QWidget>

namespace notaline {
namespace {

QString Translate(const char* text)
{
    return QCoreApplication::translate("AccessibleNames", text);
}

}  // namespace

void NameFixedControls(QWidget& divider, QWidget& bottomBar)
{
    divider.setAccessibleName(Translate("Divider"));
    divider.setAccessibleDescription(Translate("Drag it to change the height of the comment"));
    bottomBar.setAccessibleName(Translate("Save options"));
}

void NameCommentBox(QWidget& commentBox, const QString& photoName)
{
    commentBox.setAccessibleName(photoName.isEmpty() ? Translate("Comment")
                                                     : Translate("Comment of \"%1\"").arg(photoName));
}

void NamePicture(QWidget& picture, const QString& photoName)
{
    picture.setAccessibleName(photoName.isEmpty() ? Translate("Picture")
                                                  : Translate("Picture of \"%1\"").arg(photoName));
}

void DescribeState(QWidget& commentBox, QWidget& bottomBar, const QString& state)
{
    commentBox.setAccessibleDescription(state);
    bottomBar.setAccessibleDescription(state);
    // Also the bar's tip, for the mouse: not in the caption, which stays the
    // file's name, and not among the controls, which keep their places.
    bottomBar.setToolTip(state);
}

}  // namespace notaline
