// SPDX-License-Identifier: MIT
#pragma once

// The platform layer stands in for the operating system: every system call
// and system service the programs use is a thin wrapper here, behind a plain
// C++ interface that a test can fake, and every failure leaves it as an
// Error that carries its kind, the path and the system's error code.

#include <stdexcept>
#include <string>

namespace notaline {

// What went wrong. Code decides on the kind, never on a message's text.
enum class ErrorKind {
    Other,              // a text of the program's own (a table, an option, a setting); nothing decides on it
    NotJpegName,        // the name fails the name test
    NotJpeg,            // the content does not begin as a JPEG does; Detail() says how
    SegmentPastEnd,     // a comment segment's length reaches past the end of the file
    CorruptedJpeg,      // the same, as a listing of comments names it
    CommentTooLong,     // a payload over the most a comment segment holds
    ReadFailed,         // a read failed, or ended early where Code() is 0
    WriteFailed,        // a write or flush failed
    CannotOpenFile,     // with the system's reason, or Detail() as the program's own
    CannotCreateFile,   // idem
    CannotRemoveFile,   // with the system's reason
    CannotOpenFolder,   // with the system's reason, or Detail() as the program's own
    ChangedDuringSave,  // another program changed the file while it was saved
    OpenedForWriting,   // another program opened the file for writing while it was saved
    AttributeNotKept,   // an extended attribute (Detail() names it) could not be put on the new file
    FolderRefusesNew,   // no new file may be made in the folder Detail() names
    BackupNameTaken,    // the backup's name (the path) holds what Detail() names, not a backup
    ModuleNotLoaded,    // a part of the program installed as a module (the path) could not be loaded; Detail() says why
    FlagForbidsSave,    // an inode flag of the file or its folder forbids the save; Detail() says which
    DamagedPhoto,       // the photo's container cannot be followed; Detail() says where it breaks
    LayoutNotWritable,  // the photo is read but cannot be written safely; Detail() says why
};

// Every failure the user may see travels as an Error: what kind of failure,
// the path it concerns and the system's error code. Its message, what(), is
// made from those (MessageOf) as the window shows it; each handler catches
// it at its own boundary and may say it in words of its own by the kind.
class Error : public std::runtime_error {
public:
    // A failure of the kind Other whose message is `message`.
    explicit Error(const std::string& message, int code = 0)
        : std::runtime_error(message), kind_(ErrorKind::Other), code_(code)
    {
    }
    // `detail` is the program's own reason, or what the kind names besides
    // the path (an attribute, a folder).
    Error(ErrorKind kind, std::string path, int code, std::string detail = {});

    ErrorKind Kind() const { return kind_; }
    // The path as given; empty for the kinds that name none.
    const std::string& Path() const { return path_; }
    // The system's error code behind the failure; 0 when there is none.
    int Code() const { return code_; }
    const std::string& Detail() const { return detail_; }

private:
    ErrorKind kind_;
    std::string path_;
    int code_;
    std::string detail_;
};

// The message of a failure, as the window shows it: "Cannot open file "%s".
// %s", "Stream read error" and the rest.
std::string MessageOf(ErrorKind kind, const std::string& path, int code, const std::string& detail);

// The path made absolute against the current directory, as file messages name it.
std::string AbsolutePath(const std::string& path);

// The system's description of an error code, without trailing blanks, line
// breaks or periods.
std::string SystemReason(int errnum);

// "Cannot open file "%s". %s", "Cannot create file "%s". %s" and
// "Cannot remove file "%s". %s".
Error CannotOpenFile(const std::string& path, int errnum);
Error CannotCreateFile(const std::string& path, int errnum);
Error CannotRemoveFile(const std::string& path, int errnum);
// "Cannot open file "%s". %s" and "Cannot create file "%s". %s" with a
// reason of the program's own: a file that is none to read, a save that
// must not go ahead. `errnum` is the system's code, where there is one.
Error CannotOpenFile(const std::string& path, const std::string& reason, int errnum = 0);
Error CannotCreateFile(const std::string& path, const std::string& reason);

// "Cannot open folder "%s". %s" with the system's reason, or with a reason
// of the program's own.
Error CannotOpenFolder(const std::string& path, int errnum);
Error CannotOpenFolder(const std::string& path, const std::string& reason);

// The stream errors, carrying the system's error code that caused them where
// there is one, for callers that name the file and the reason instead. A
// read error without a code is data that ended early.
Error StreamReadError(int errnum = 0);
Error StreamWriteError(int errnum = 0);

// Why a save was refused whose file another program changed meanwhile, or
// opened for writing.
extern const char* const ChangedDuringSave;
extern const char* const OpenedForWriting;

// "Cannot create file "%s". " and the reason above.
Error ChangedDuringSaveError(const std::string& path);
Error OpenedForWritingError(const std::string& path);

}  // namespace notaline
