// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "save/GroupFolders.h"
#include "save/HiddenNames.h"

#include <memory>
#include <string>

#include <sys/stat.h>

namespace notaline {

// The file that new content is written into, in the folder of the file it
// is to take the place of (the target), and how it gets its name there.
// It is created unnamed (O_TMPFILE), so that a killed process leaves
// nothing behind, and gets a hidden name ".NAME.notaline.XXXXXX" only just
// before its rename; where the file system has no unnamed files, it has the
// hidden name from the start. It is locked (flock) from its creation to the
// end of the save, which tells other savers that it is a live save's. Until
// it has taken the target's name, the end of its scope removes it again.
// Errors are "Cannot create file "%s". %s" naming the path the caller gave.
class NewFile {
public:
    // Creates the new file in `folder` for the target `targetName` there. An unnamed file starts with `unnamedMode`, a
    // named one with `namedMode` (less the umask, or the folder's default ACL, for both). `path` names the target in
    // messages.
    NewFile(std::shared_ptr<const OpenFolder> folder, std::string targetName, std::string path, mode_t unnamedMode,
            mode_t namedMode);
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    ~NewFile();

    const FileDescriptor& Descriptor() const { return file_; }
    const OpenFolder& Folder() const { return *folder_; }
    const std::string& TargetName() const { return targetName_; }
    // The target's path as the caller named it, for messages.
    const std::string& Path() const { return path_; }

    // Takes the save mark off (SaveMark.h) once the content is whole, before
    // the file is flushed and named: a file system that keeps no order among
    // its writes (ntfs-3g) may otherwise put the name on disk without the
    // mark's removal, and a power cut then leaves the photo marked.
    void Unmark() const;
    // Takes the target's place by a rename over it.
    void ReplaceTarget();
    // Takes the target's place so that the old file `old` (the target, open)
    // stays under a hidden name, locked as a live save's, until DropOldFile
    // or PutOldFileBack: by swapping the two names, or where the file system
    // cannot (FUSE answers EINVAL) by setting the old file aside under a
    // hidden name first. False where it can do neither: nothing has moved.
    bool SwapWithTarget(const FileDescriptor& old);
    // After SwapWithTarget: whether the file it set aside is `old`, and not
    // a file that another program put under the target's name meanwhile.
    bool SetAsideIs(const FileDescriptor& old) const;
    // After SwapWithTarget: the new file is in its place and is written no
    // more.
    void CloseInPlace();
    // After SwapWithTarget: removes the old file's hidden name.
    void DropOldFile();
    // After SwapWithTarget: puts the old file back under the target's name,
    // in place of the new one.
    void PutOldFileBack();
    // Takes the target's name only while it is free or holds an empty file;
    // EEXIST's error when another file has it.
    void TakeFreeName();

private:
    int FolderFd() const { return folder_->Descriptor.get(); }
    dev_t Device() const { return folder_->Status.st_dev; }
    void CreateUnnamedOrNamed(mode_t unnamedMode, mode_t namedMode);
    bool CreateNamed(const std::string& name, mode_t mode);
    bool Lock() const;
    bool NameUnlessTaken();
    bool MakePlaceholder() const;
    bool ReplaceEmptyTarget();
    bool LinkAs(const std::string& name) const;
    bool SetOldFileAside();
    template <typename Claim>
    std::string ClaimHiddenName(Claim claim, std::string (*freshName)(const std::string&) = TempNameFor);
    // A new file that the folder refuses is the folder's doing, not the
    // file's, which may well be writable: the message names the folder.
    Error CannotCreateInFolder(int errnum) const;
    void RemoveHiddenName() noexcept;

    std::shared_ptr<const OpenFolder> folder_;
    std::string targetName_;
    std::string path_;
    FileDescriptor file_;
    std::string hiddenName_;  // the new file's name in the folder while it has one
    std::string oldName_;     // the old file's hidden name after SwapWithTarget
};

}  // namespace notaline
