// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTranslator>

#include <string>
#include <vector>

namespace notaline {

// The window's texts, and Qt's own in its dialogs (a message box's buttons),
// in the first of the given languages that the window is translated into,
// for as long as this object lives; English, the program's own language,
// when none is. Needs the application object.
class Translation {
public:
    Translation(const std::vector<std::string>& languages, const QString& folder);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // The language whose translation is in use, as given; empty for English.
    const std::string& Language() const { return language_; }

private:
    QTranslator window_;
    QTranslator qt_;
    std::string language_;
};

// Where the window's translations are installed: share/notaline/translations
// beside the program's own folder (/usr/bin, or src in the build tree).
QString TranslationFolder();

// The languages of the user's environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), by the rule of MessageLanguages.
std::vector<std::string> UserLanguages();

}  // namespace notaline
