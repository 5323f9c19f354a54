// SPDX-License-Identifier: MIT
#include "window/SaveNotices.h"

#include <QCoreApplication>

namespace notaline {
namespace {

// The context of the lookup below. It must equal the literal repeated in each QT_TRANSLATE_NOOP:
// lupdate files the texts under that literal, and a lookup under another name finds no
// translation.
constexpr char Context[] = "notaline::SaveNotices";

// The English of each notice, as notaline-cli says it (NoticeText); the
// translation test holds the two to the same words.
const char* EnglishOf(SaveNotice notice)
{
    // QT_TRANSLATE_NOOP only marks a text for extraction and yields it unchanged, so each case
    // returns a string literal, which lives as long as the program. Without a default label, a
    // compiler can warn when a new enumerator has no case.
    switch (notice) {
    case SaveNotice::DateNotKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep the date asked for: files "
                                 "saved there have the date of the save");
    case SaveNotice::ReadOnlyNotKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep the read-only state asked "
                                 "for: files there are as it makes them");
    case SaveNotice::AttributesNotKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep extended attributes: the "
                                 "file lost those it had (tags, ratings)");
    case SaveNotice::InodeFlagsNotKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep the file's flags: the file lost "
                                 "those it had (no dump, no access time: lsattr shows them)");
    case SaveNotice::AclNotKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep access control lists: the "
                                 "file has only its permission bits now");
    case SaveNotice::AclNotKeptGroupNarrowed:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but its file system does not keep access control lists: the file has "
                                 "only its permission bits now, its group's narrowed to what the list gave the group");
    case SaveNotice::OldBackupKept:
        return QT_TRANSLATE_NOOP("notaline::SaveNotices",
                                 "Saved, but the backup was not made again: the old backup was kept");
    }
    // Reached only by a value that matches no case above.
    return "";
}

}  // namespace

QString TranslatedSaveNotice(SaveNotice notice)
{
    // The English text is itself the key, its adjacent literals joined: DateNotKept is looked up
    // by its whole sentence, so changing a word there loses the translation until the catalogues
    // follow. Without a match, the English is shown.
    return QCoreApplication::translate(Context, EnglishOf(notice));
}

}  // namespace notaline
