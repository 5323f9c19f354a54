// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace notaline {

struct FolderEntry;

// A folder held open, so that everything below it is reached through this
// descriptor and not by its name again: whatever another program renames or
// swaps in meanwhile, a file found in it is a file of this very folder.
// Shared by the walk that opened it and the reads and saves of its files.
struct FolderHandle {
    FileDescriptor Descriptor;
    struct stat Status {};  // of the open folder
    std::string Path;       // the name it was reached by, for messages
};

// Where a read or a save finds one file: by its name in a folder held open,
// or, without a folder, by its path, symbolic links followed (a name the
// user gave).
struct FileInFolder {
    // A path given by name.
    FileInFolder(std::string path) : Path(std::move(path)) {}  // NOLINT(google-explicit-constructor): every path is one
    FileInFolder(std::shared_ptr<const FolderHandle> folder, std::string name);

    std::shared_ptr<const FolderHandle> Folder;  // none: by Path
    std::string Name;                            // the entry in Folder, never a link followed
    std::string Path;                            // the folder's path joined with Name, for messages
};

// The path of the entry `name` of the folder, for messages.
std::string PathIn(const FolderHandle& folder, const std::string& name);

// The folder a path names its file in, to be opened: "." for a bare name.
std::string FolderOfPath(const std::string& path);

// Why a folder listed by a walk was not entered: something else has taken
// its name since.
extern const char* const ReplacedDuringWalk;

// Opens the folder a user named, links followed. Raises "Cannot open folder
// "%s". %s" with the system's reason.
std::shared_ptr<const FolderHandle> OpenNamedFolder(const std::string& path);

// Opens a folder that the listing of `parent` showed as `entry`, relative to
// `parent` and without following a link, and only if it still is the folder
// listed (device and inode): a folder swapped for a link or for another
// folder after the listing is refused with "Cannot open folder "%s". Another
// program replaced it during the walk"; other failures carry the system's
// reason.
std::shared_ptr<const FolderHandle> OpenListedFolder(const FolderHandle& parent, const FolderEntry& entry);

// The status of the file: in a folder held open, of the entry itself (a link
// is not followed); by path, of what the path leads to. Nothing, with the
// reason in errno, when the system cannot give it.
std::optional<struct stat> StatusOf(const FileInFolder& file);

// Opens the file for reading, as FileDescriptor::OpenForReading does; in a
// folder held open, an entry that is a symbolic link is refused (ELOOP).
FileDescriptor OpenForReading(const FileInFolder& file, FileDescriptor::Waiting waiting);

}  // namespace notaline
