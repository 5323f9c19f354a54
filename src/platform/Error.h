#pragma once

#include <stdexcept>
#include <string>

namespace notaline {

// Every failure the user may see travels as an Error whose message is the
// exact text to show; each handler catches it at its own boundary.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

Error StreamReadError();
Error StreamWriteError();

}  // namespace notaline
