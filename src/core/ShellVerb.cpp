// SPDX-License-Identifier: MIT
#include "core/ShellVerb.h"

#include "core/DesktopEntryQuoting.h"
#include "platform/Error.h"
#include "platform/ExecutablePath.h"
#include "platform/FileDescriptor.h"
#include "platform/RemoveFile.h"
#include "platform/RunProgram.h"
#include "platform/XdgFolders.h"
#include "save/SavePhotos.h"

#include <filesystem>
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

// Writes the entry whole or not at all: a half-written one would offer a
// command that is cut off.
void WriteEntry(const std::string& folder, const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw CannotCreateFile(path, error.value());
    SaveOwnFile(path, text, 0644);
}

// Desktops that read the folder's MIME cache rather than the entries see the
// change only once the cache is rebuilt.
void RefreshMimeCache(const std::string& folder)
{
    // The entry is written (or removed) either way, and the tool is optional:
    // a cache left as it was only delays when some desktops notice the
    // change, which is nothing to report to the user.
    (void)RunProgram({"update-desktop-database", folder});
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
    if (FileDescriptor::OpenForReading(path).valid()) {
        RemoveFile(path);
        RefreshMimeCache(folder);
        return false;
    }
    WriteEntry(folder, path, EntryText(executable));
    RefreshMimeCache(folder);
    return true;
}

}  // namespace notaline
