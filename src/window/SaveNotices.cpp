// SPDX-License-Identifier: MIT
#include "window/SaveNotices.h"

#include <QCoreApplication>

namespace notaline {
namespace {

constexpr char Context[] = "notaline::SaveNotices";

// The save says its notices in English, as notaline-cli shows them, and the
// window finds their translations by that English, as every tr() does. They
// are written out here for lupdate, which reads only the window's sources;
// the translation test holds them to the save's own texts.
constexpr const char* Notices[] = {
    QT_TRANSLATE_NOOP("notaline::SaveNotices",
                      "Saved, but its file system does not keep the date asked for: files "
                      "saved there have the date of the save"),
    QT_TRANSLATE_NOOP("notaline::SaveNotices",
                      "Saved, but its file system does not keep the read-only state asked "
                      "for: files there are as it makes them"),
    QT_TRANSLATE_NOOP("notaline::SaveNotices",
                      "Saved, but its file system does not keep extended attributes: the "
                      "file lost those it had (tags, ratings)"),
    QT_TRANSLATE_NOOP("notaline::SaveNotices", "Saved, but the backup was not made again: the old backup was kept"),
    QT_TRANSLATE_NOOP("notaline::SaveNotices",
                      "Saved, but its file system does not keep access control lists: the "
                      "file has only its permission bits now"),
};

}  // namespace

QString TranslatedSaveNotice(const std::string& notice)
{
    for (const char* english : Notices) {
        if (notice == english)
            return QCoreApplication::translate(Context, english);
    }
    return QString::fromStdString(notice);
}

}  // namespace notaline
