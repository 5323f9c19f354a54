// SPDX-License-Identifier: MIT
#include "window/PhotoDialog.h"

#include "window/DialogReturn.h"
#include "window/MessageBoxes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

namespace notaline {

std::optional<std::string> ChoosePhotoDialog(QWidget* parent, const std::string& folder)
{
    QFileDialog dialog(nullptr, QCoreApplication::translate("PhotoDialog", "Open"), QFile::decodeName(folder.c_str()),
                       QCoreApplication::translate("PhotoDialog", "JPEG photos (*.jpg *.jpeg *.jpe *.jfif)"));
    // Qt's own dialog: it matches the patterns in any letter case, where a
    // desktop's dialog may not, and would then hide IMG_0001.JPG.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    BelongTo(dialog, parent);
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

}  // namespace notaline
