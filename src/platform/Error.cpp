// SPDX-License-Identifier: MIT
#include "platform/Error.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace notaline {

// Turns a failure's kind, path, system code and detail into the one message the user sees. The
// Error constructor calls MessageOf once, so what() is fixed from then on, while the parts stay
// readable for handlers. The small factory functions below only choose the kind and fill in the
// parts. Kinds that concern a file or folder mostly go through FileMessage, which adds the
// absolute path and a reason.
const char* const ChangedDuringSave = "Another program changed it during the save";
const char* const OpenedForWriting = "Another program opened it for writing during the save";

namespace {

// "VERB "%s". REASON", the reason the program's own where there is one.
std::string FileMessage(const char* verb, const std::string& path, int code, const std::string& reason)
{
    // A given reason replaces the system's text, so the code then shows only through
    // Error::Code(). With none, code ENOENT gives: Cannot open file "/tmp/a.jpg". No such file or
    // directory.
    return std::string(verb) + " \"" + AbsolutePath(path) + "\". " + (reason.empty() ? SystemReason(code) : reason);
}

}  // namespace

std::string MessageOf(ErrorKind kind, const std::string& path, int code, const std::string& detail)
{
    switch (kind) {
    case ErrorKind::Other:
        return detail;
    case ErrorKind::NotJpegName:
        return "File is not a JPEG (" + detail + ")";
    case ErrorKind::NotJpeg:
        return "File is not a JPEG: " + detail;
    case ErrorKind::SegmentPastEnd:
    case ErrorKind::ReadFailed:
        // StageBackup recognises the stream errors by the word "Stream" at the start of the
        // message, so this text and the one for WriteFailed must keep it.
        return "Stream read error";
    case ErrorKind::CorruptedJpeg:
        return "Corrupted JPEG image: a comment segment runs past the end of the file";
    case ErrorKind::CommentTooLong:
        // A JPEG segment's 16-bit length counts its own two bytes: 65,535 - 2 = 65,533.
        return "Comment too long: a JPEG comment holds at most 65,533 bytes";
    case ErrorKind::WriteFailed:
        return "Stream write error";
    case ErrorKind::CannotOpenFile:
        return FileMessage("Cannot open file", path, code, detail);
    case ErrorKind::CannotCreateFile:
        return FileMessage("Cannot create file", path, code, detail);
    case ErrorKind::CannotRemoveFile:
        return FileMessage("Cannot remove file", path, code, detail);
    case ErrorKind::CannotOpenFolder:
        return FileMessage("Cannot open folder", path, code, detail);
    case ErrorKind::ChangedDuringSave:
        return FileMessage("Cannot create file", path, code, ChangedDuringSave);
    case ErrorKind::OpenedForWriting:
        return FileMessage("Cannot create file", path, code, OpenedForWriting);
    case ErrorKind::AttributeNotKept:
        // The reason is built here in full, system text included, because FileMessage adds
        // SystemReason only when it is handed an empty reason.
        return FileMessage("Cannot create file", path, code,
                           "Its extended attribute \"" + detail + "\" cannot be kept: " + SystemReason(code));
    case ErrorKind::BackupNameTaken:
        return FileMessage("Cannot create file", path, code, "The backup's name is taken by " + detail);
    case ErrorKind::FlagForbidsSave:
        return FileMessage("Cannot create file", path, code, SystemReason(code) + ": " + detail);
    case ErrorKind::FolderRefusesNew:
        return FileMessage(
            "Cannot create file", path, code,
            SystemReason(code) + ": no new file may be made in the folder \"" + AbsolutePath(detail) + "\"");
    case ErrorKind::ModuleNotLoaded:
        return "Cannot load \"" + path + "\": " + detail;
    case ErrorKind::DamagedPhoto:
        return "Damaged photo: " + detail;
    case ErrorKind::LayoutNotWritable:
        return "This photo is read but not written: " + detail;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new kind lacks a case.
    return detail;
}

// The base class is initialised first, so MessageOf reads path and detail before they are moved
// into the members.
Error::Error(ErrorKind kind, std::string path, int code, std::string detail)
    : std::runtime_error(MessageOf(kind, path, code, detail)),
      kind_(kind),
      path_(std::move(path)),
      code_(code),
      detail_(std::move(detail))
{
}

// Falls back to the path as given when it cannot be made absolute, so that building a message does
// not fail over it.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

std::string SystemReason(int errnum)
{
    std::string reason = std::strerror(errnum);
    // Callers put their own punctuation after the reason, such as the ": " before a detail, so
    // "Denied.\r\n" is cut to "Denied".
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()))
        reason.pop_back();
    return reason;
}

Error CannotOpenFile(const std::string& path, int errnum)
{
    return Error(ErrorKind::CannotOpenFile, path, errnum);
}

Error CannotCreateFile(const std::string& path, int errnum)
{
    return Error(ErrorKind::CannotCreateFile, path, errnum);
}

// The message shows the given reason, not the system's; errnum is kept only for handlers that ask
// for Code().
Error CannotOpenFile(const std::string& path, const std::string& reason, int errnum)
{
    return Error(ErrorKind::CannotOpenFile, path, errnum, reason);
}

Error CannotCreateFile(const std::string& path, const std::string& reason)
{
    return Error(ErrorKind::CannotCreateFile, path, 0, reason);
}

Error CannotRemoveFile(const std::string& path, int errnum)
{
    return Error(ErrorKind::CannotRemoveFile, path, errnum);
}

Error CannotOpenFolder(const std::string& path, int errnum)
{
    return Error(ErrorKind::CannotOpenFolder, path, errnum);
}

Error CannotOpenFolder(const std::string& path, const std::string& reason)
{
    return Error(ErrorKind::CannotOpenFolder, path, 0, reason);
}

// No path is stored, and the code does not appear in the message. StageBackup uses a non-zero code
// to raise a new error that names the backup.
Error StreamReadError(int errnum)
{
    return Error(ErrorKind::ReadFailed, {}, errnum);
}

Error StreamWriteError(int errnum)
{
    return Error(ErrorKind::WriteFailed, {}, errnum);
}

// Detail stays empty and the code 0, since MessageOf supplies the fixed reason from the kind
// alone.
Error ChangedDuringSaveError(const std::string& path)
{
    return Error(ErrorKind::ChangedDuringSave, path, 0);
}

Error OpenedForWritingError(const std::string& path)
{
    return Error(ErrorKind::OpenedForWriting, path, 0);
}

}  // namespace notaline
