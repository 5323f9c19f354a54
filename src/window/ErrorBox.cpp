/*
 * Shows a failure's text and blocks in a nested event loop until the user dismisses it.
 */
#include "window/ErrorBox.h"

#include "window/Application.h"

#include <QMessageBox>

namespace notaline {

void ShowErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace notaline
