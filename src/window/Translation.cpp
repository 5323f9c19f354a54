// SPDX-License-Identifier: MIT
#include "window/Translation.h"

#include "core/MessageLanguages.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstdlib>

namespace notaline {

Translation::Translation(const std::vector<std::string>& languages, const QString& folder)
{
    for (const std::string& language : languages) {
        // "de_DE" finds notaline_de_DE.qm, else notaline_de.qm.
        if (window_.load(QStringLiteral("notaline_") + QString::fromStdString(language), folder)) {
            language_ = language;
            break;
        }
    }
    if (language_.empty())
        return;
    (void)QCoreApplication::installTranslator(&window_);  // false only without an application, which callers have
    // Qt's translations are a separate package; without them its few words
    // (OK) stay English and the window's own are translated all the same.
    if (qt_.load(QStringLiteral("qtbase_") + QString::fromStdString(language_),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        (void)QCoreApplication::installTranslator(&qt_);  // as above
}

Translation::~Translation()
{
    // Removing a translator that was never installed does nothing, and
    // tells so in a result nobody needs.
    (void)QCoreApplication::removeTranslator(&qt_);
    (void)QCoreApplication::removeTranslator(&window_);
}

QString TranslationFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/notaline/translations");
}

std::vector<std::string> UserLanguages()
{
    return MessageLanguages([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace notaline
