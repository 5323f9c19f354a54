/*
 * Builds a message box on the stack and runs it in a nested event loop until closed.
 */
#include "window/ReportBox.h"

#include "window/Application.h"

#include <QMessageBox>

namespace notaline {

void ShowReportBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace notaline
