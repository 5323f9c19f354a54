// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace notaline {

// Every failure the user may see travels as an Error whose message is the
// exact text to show; each handler catches it at its own boundary.
class Error : public std::runtime_error {
public:
    // `code` is the system's error code behind the failure, where there is one.
    explicit Error(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}

    // The system's error code behind the failure; 0 when there is none.
    int Code() const { return code_; }

private:
    int code_;
};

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
// there is one, for callers that name the file and the reason instead.
Error StreamReadError(int errnum = 0);
Error StreamWriteError(int errnum = 0);

}  // namespace notaline
