// SPDX-License-Identifier: MIT
#include "window/PhotoDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

namespace notaline {

std::optional<std::string> ChoosePhotoDialog(QWidget* parent, const std::string& folder)
{
    // Qt's own dialog: it matches the patterns in any letter case, where a
    // desktop's dialog may not, and would then hide IMG_0001.JPG.
    const QString chosen = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("PhotoDialog", "Open"), QFile::decodeName(folder.c_str()),
        QCoreApplication::translate("PhotoDialog", "JPEG photos (*.jpg *.jpeg *.jpe *.jfif)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace notaline
