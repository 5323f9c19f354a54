// SPDX-License-Identifier: MIT
#include "window/LeaveQuestion.h"

#include "window/Application.h"
#include "window/DialogReturn.h"
#include "window/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace notaline {

LeaveAnswer AskToSaveBox(QWidget* owner, const QString& photoName)
{
    // The name goes in after translation: for a.jpg the first line reads: The comment of "a.jpg"
    // has been edited.
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(ApplicationTitle),
                    QCoreApplication::translate("LeaveQuestion",
                                                "The comment of \"%1\" has been edited.\n"
                                                "Save it before going on?")
                        .arg(photoName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Comes before RunDialog, since the box's parent and modality must be set before it appears.
    BelongTo(box, owner);
    // Only the Save and Discard buttons give those answers; every other result counts as Cancel,
    // so neither is assumed.
    switch (RunDialog(box)) {
    case QMessageBox::Save:
        return LeaveAnswer::Save;
    case QMessageBox::Discard:
        return LeaveAnswer::Discard;
    default:  // Cancel, Escape, or the box closed by its frame
        return LeaveAnswer::Cancel;
    }
}

}  // namespace notaline
