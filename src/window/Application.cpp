// SPDX-License-Identifier: MIT
#include "window/Application.h"

#include "window/DialogReturn.h"

#include <QApplication>
#include <QFont>

namespace notaline {

void SetUpApplication(QApplication& application)
{
    // The application name, not the display name: Qt appends a display name
    // to every window caption, and the caption must show the file name alone.
    QApplication::setApplicationName(ApplicationTitle);

    // The window's fixed geometry is laid out for text 13 pixels high. DejaVu
    // Sans, which every Debian desktop has, is 13 pixels high at an 11-pixel
    // em, like the dialog font the layout was drawn for.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    application.setFont(font);

    new DialogReturn(application);  // the application owns it
}

}  // namespace notaline
