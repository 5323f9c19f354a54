// SPDX-License-Identifier: MIT
#include "window/OpenWithDesktop.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <filesystem>

namespace notaline {

void OpenWithDesktop(const std::string& fileName)
{
    if (fileName.empty())
        return;
    // A name relative to the folder the program was started in means nothing
    // to the application that opens the URL; it gets the absolute name. The
    // name is not cleaned up: "a/../b" through a link is not "b".
    const std::string absoluteName = std::filesystem::absolute(fileName).string();
    const QString localName = QFile::decodeName(QByteArray::fromStdString(absoluteName));
    // Failure to start an application is the desktop's to show, not ours.
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(localName));
}

}  // namespace notaline
