#include "core/ShellVerb.h"

#include "core/DesktopEntryQuoting.h"
#include "platform/Error.h"
#include "platform/ExecutablePath.h"
#include "platform/RunProgram.h"
#include "platform/XdgFolders.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace notaline {
namespace {

std::string EntryText(const std::string& executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Edit Notaline\n"
           "Exec=" + EscapeStringValue(QuoteExecProgram(executable) + " %f") + "\n"
           "MimeType=application/octet-stream;text/plain;\n"
           "NoDisplay=true\n";
}

// 0, or the system's error code of the write that failed.
int WriteAll(int fd, const std::string& text)
{
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR)
            return errno;
        if (count > 0)
            written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Writes the entry whole or not at all: a half-written one would offer a
// command that is cut off.
void WriteEntry(const std::string& folder, const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw CannotCreateFile(path, error.value());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw CannotCreateFile(path, errno);
    int failure = WriteAll(fd, text);
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        (void)unlink(path.c_str());  // the write's error is the one to report; a failed unlink adds nothing to it
        throw CannotCreateFile(path, failure);
    }
}

// Desktops that read the folder's MIME cache rather than the entries see the
// change only once the cache is rebuilt.
void RefreshMimeCache(const std::string& folder)
{
    // The entry is written (or removed) either way, and the tool is optional:
    // a cache left as it was only delays when some desktops notice the
    // change, which is nothing to report to the user.
    (void)RunProgram({"update-desktop-database", folder});  // optional, see above
}

}  // namespace

std::string ShellEntryFolder()
{
    return (XdgDataHome() / "applications").string();
}

bool ToggleShellVerb()
{
    return ToggleShellVerb(ShellEntryFolder(), ExecutablePath());
}

bool ToggleShellVerb(const std::string& folder, const std::string& executable)
{
    const std::string path = (std::filesystem::path(folder) / ShellEntryFileName).string();
    if (std::ifstream(path)) {
        // An entry that has gone in the meantime is as removed as can be; any
        // other refusal leaves the entry in place and must not be reported
        // as a removal.
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            throw CannotRemoveFile(path, errno);
        RefreshMimeCache(folder);
        return false;
    }
    WriteEntry(folder, path, EntryText(executable));
    RefreshMimeCache(folder);
    return true;
}

}  // namespace notaline
