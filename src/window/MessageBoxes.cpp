// SPDX-License-Identifier: MIT
#include "window/MessageBoxes.h"

#include "window/Application.h"

#include <QMessageBox>

namespace notaline {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void ShowErrorBox(const QString& text)
{
    ShowBox(QMessageBox::Critical, text);
}

void ShowReportBox(const QString& text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

}  // namespace notaline
