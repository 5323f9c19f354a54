// SPDX-License-Identifier: MIT
#include "window/AccessibleNames.h"

#include <QCoreApplication>
#include <QWidget>

namespace notaline {
void NameFixedControls(QWidget& divider, QWidget& bottomBar)
{
    divider.setAccessibleName(QCoreApplication::translate("AccessibleNames", "Divider"));
    divider.setAccessibleDescription(
        QCoreApplication::translate("AccessibleNames", "Drag it to change the height of the comment"));
    bottomBar.setAccessibleName(QCoreApplication::translate("AccessibleNames", "Save options"));
}

void NameCommentBox(QWidget& commentBox, const QString& photoName)
{
    commentBox.setAccessibleName(
        photoName.isEmpty() ? QCoreApplication::translate("AccessibleNames", "Comment")
                            : QCoreApplication::translate("AccessibleNames", "Comment of \"%1\"").arg(photoName));
}

void NamePicture(QWidget& picture, const QString& photoName)
{
    picture.setAccessibleName(photoName.isEmpty()
                                  ? QCoreApplication::translate("AccessibleNames", "Picture")
                                  : QCoreApplication::translate("AccessibleNames", "Picture of \"%1\"").arg(photoName));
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
