// SPDX-License-Identifier: MIT
// The window's settings: the settings file's values put on the controls at
// the start, and read from them at the end.
#include "window/EditorWindow.h"

#include "core/Settings.h"
#include "window/OtherCaptions.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>

namespace notaline {

void EditorWindow::LoadSettings()
{
    const Settings settings = ReadSettings(SettingsFilePath());
    SetTextBoxHeight(settings.Split);
    BackupBox->setChecked(settings.Backup);
    KeepDateBox->setChecked(settings.Date);
    ShowImageBox->setChecked(settings.Show);
    ReadOnlyBox->setChecked(settings.ReadOnly);
    Captions->AlsoDescription->setChecked(settings.AlsoDescription);
}

void EditorWindow::SaveSettings()
{
    Settings settings;
    settings.Split = CommentBox->height();
    settings.Backup = BackupBox->isChecked();
    settings.Date = KeepDateBox->isChecked();
    settings.Show = ShowImageBox->isChecked();
    settings.ReadOnly = ReadOnlyBox->isChecked();
    settings.LegacyCodePage = legacyCodePage_;
    settings.AlsoDescription = Captions->AlsoDescription->isChecked();
    WriteSettings(SettingsFilePath(), settings);
}

}  // namespace notaline
