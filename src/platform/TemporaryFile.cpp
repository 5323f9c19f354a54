// SPDX-License-Identifier: MIT
#include "platform/TemporaryFile.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace notaline {

namespace {

// Makes a uniquely named file in the temporary folder and keeps only its path: the constructor
// closes the descriptor, Write and Read each open the file anew by name, and the destructor
// unlinks that name.
std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

TemporaryFile::TemporaryFile(std::string_view prefix, std::string_view suffix)
{
    std::string pattern = TemporaryFolder() + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The six X's are filled in inside the buffer, which is why it is a writable, null-terminated
    // copy; the suffix length, 4 for ".txt", says where they end.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        throw CannotCreateFile(pattern, errno);
    ::close(fd);
    path_ = name.data();
}

TemporaryFile::~TemporaryFile()
{
    (void)::unlink(path_.c_str());  // what is left in the temporary folder is the system's to clear
}

void TemporaryFile::Write(std::string_view bytes) const
{
    // Without O_CREAT, a file deleted meanwhile raises an error rather than being made anew.
    const FileDescriptor file(::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!file.valid())
        throw CannotOpenFile(path_, errno);
    file.WriteAll(bytes);
}

std::string TemporaryFile::Read() const
{
    const FileDescriptor file = FileDescriptor::OpenForReading(path_);
    if (!file.valid())
        throw CannotOpenFile(path_, errno);
    return file.ReadToEnd();
}

}  // namespace notaline
