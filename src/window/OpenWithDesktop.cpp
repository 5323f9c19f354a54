#include "window/OpenWithDesktop.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace notaline {

void OpenWithDesktop(const std::string& fileName)
{
    if (fileName.empty())
        return;
    const QString localName = QFile::decodeName(QByteArray::fromStdString(fileName));
    // Failure to start an application is the desktop's to show, not ours.
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(localName));
}

}  // namespace notaline
