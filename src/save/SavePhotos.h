// SPDX-License-Identifier: MIT
#pragma once

#include "formats/CommentRead.h"
#include "formats/RewritePlan.h"
#include "platform/FolderHandle.h"
#include "save/SaveNotice.h"

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace notaline {

// What a save is asked to do besides storing the comment.
struct SaveOptions {
    // Keep a copy of the file as it was, FILE.bak, unless one exists; a copy
    // that cannot be made stops the save.
    bool Backup = false;
    bool KeepDate = false;  // the file keeps its modification time (which one: see each save)
    // The file ends read-only (true) or writable (false); without a value it
    // stays as it was.
    std::optional<bool> ReadOnly;
};

// What the user is to be told of a single-file save that succeeded: the
// comment is saved all the same.
struct PhotoSaved {
    // What the file system did not keep of the save's options and of what
    // the file carried, and a backup kept from before (save/SaveNotice.h),
    // each only the first time in the run for that file system.
    std::vector<SaveNotice> Notices;
    // The name saved had other hard links: it now holds the new file, and
    // the other names keep the old content.
    bool DetachedLinks = false;
};

// Stores `payload` as the comment of the file. The new file gets its final
// mode (read-only as asked, or as the old file had it), owner, group and
// extended attributes before it takes the old one's place; the old file's
// own attributes are never touched, so a failed or killed save leaves the
// file wholly as it was. With a backup asked, FILE.bak holding the old file
// is on disk before the file is replaced, or the save fails with an error
// naming the backup. Keep-date puts back `keptDate`, the time the last read
// captured, or without one the file's own. `more` adds its edits to the
// rewrite (the description: captions/CaptionFile.h). An empty name does nothing.
// Answers what the user is to be told of a save that succeeded.
PhotoSaved SavePhoto(const std::string& fileName, std::string_view payload, const SaveOptions& options,
                     std::optional<FileTime> keptDate = std::nullopt, const MoreEdits& more = {});

// How one file of a many-file save ended: `failure` holds the error that
// ended its save, and is empty when the file was saved. `detachedLinks`: the
// file saved had other hard links, which keep the old content.
using SaveReport = std::function<void(const std::string& fileName, std::exception_ptr failure, bool detachedLinks)>;

// What the file system of a saved file did not keep of the save's options.
using NoticeReport = std::function<void(const std::string& fileName, SaveNotice notice)>;

// Stores `payload` as the comment of each file, each through the steps of
// SavePhoto, where keep-date keeps each file's own modification time. A
// file that fails does not stop the others. The files are saved in groups
// whose new contents and backups go to disk with one flush per file system,
// ahead of any of them taking its file's place: far faster than a flush per
// file, and still no file is ever replaced by content that is not on disk.
// `report` hears of every file once, in the order of the names, at the end
// of its group; a failure names the system's reason. `notices` hears, after
// a file's report, what its file system did not keep, as SavePhoto answers.
void SavePhotos(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                const SaveReport& report, const NoticeReport& notices = {});

// One file of a many-file save where each file gets a comment of its own.
struct CommentChange {
    FileInFolder File;         // found by a walk in a folder held open, or named
    std::string_view Payload;  // held by the caller until the save ends
    CommentsReplaced Replaced = CommentsReplaced::First;
    MoreEdits More = {};  // edits besides the comment's, such as the description's
    // A photo of another format than JPEG: `More` plans every edit, the
    // comment's too, and Payload and Replaced are not used.
    bool ContainerPlan = false;
};

// SavePhotos with each file's own comment, and the comment segments each
// one loses.
void SavePhotos(std::span<const CommentChange> changes, const SaveOptions& options, const SaveReport& report,
                const NoticeReport& notices = {});

// How many descriptors each of the four parts of a many-file save may hold:
// the group being staged, the group whose old files are being closed
// meanwhile, the folders held open for the files waiting for their save,
// and everything else. Under a low limit, the groups get smaller; no file
// fails for want of a descriptor.
std::size_t DescriptorShare();

// Writes `content` as the whole file at `path` through the steps of a save,
// so that after a crash the file is wholly old or wholly new: for the
// program's own files (settings, the shell entry). A missing file is created
// with `newFileMode` less the umask; an existing one keeps its mode, owner
// and attributes. Every failure is "Cannot create file "%s". %s" with the
// system's reason.
void SaveOwnFile(const std::string& path, std::string_view content, mode_t newFileMode);

}  // namespace notaline
