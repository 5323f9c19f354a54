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
           "NoDisplay=true\n"
           // A launcher that knows the program waits for its window passes
           // it the token that lets the window open focused.
           "StartupNotify=true\n";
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

bool ChangeShellVerb(ShellVerbChange change)
{
    return ChangeShellVerb(change, ShellEntryFolder(), ExecutablePath());
}

bool ChangeShellVerb(ShellVerbChange change, const std::string& folder, const std::string& executable)
{
    const std::string path = (std::filesystem::path(folder) / ShellEntryFileName).string();
    const bool present = FileDescriptor::OpenForReading(path).valid();
    const bool adding = change == ShellVerbChange::Add || (change == ShellVerbChange::Toggle && !present);
    if (adding)
        WriteEntry(folder, path, EntryText(executable));
    else if (present)
        RemoveFile(path);
    else
        return false;  // nothing to remove, nor a cache to refresh
    RefreshMimeCache(folder);
    return adding;
}

}  // namespace notaline
