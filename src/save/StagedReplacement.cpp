// SPDX-License-Identifier: MIT
#include "save/StagedReplacement.h"

#include "platform/CopyRange.h"
#include "platform/Error.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileSystemLacks.h"
#include "platform/FolderHandle.h"
#include "platform/InodeFlags.h"
#include "platform/LinkTarget.h"
#include "platform/WritePermission.h"
#include "save/FlagRule.h"
#include "save/Inheritance.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace notaline {

namespace {

// Where a replacement puts its new file: the target's folder, open, and its
// name there; and the file it replaces, open for reading, through which its
// likeness (attributes, flags) is read: never through a path, which needs
// /proc or may lead to another file by now.
struct Place {
    std::shared_ptr<const OpenFolder> Folder;
    std::string TargetName;
    FileDescriptor Old;  // none for a file created afresh
};

// The file that the replacement of `path` replaces, `name` in the open
// `folder`, for its likeness: a descriptor of the caller's reading of it
// where there is one, so that the file is opened once. On fusefat a second
// open of a file makes the first one read zeros, and the save would copy
// them. Only a caller that has not read the file (a file of the program's
// own) has it opened here.
FileDescriptor OldFileOf(const OpenFolder& folder, const std::string& name, const FileDescriptor* opened,
                         const std::string& path)
{
    FileDescriptor old =
        opened ? opened->Duplicate() : FileDescriptor::OpenEntryForReading(folder.Descriptor.get(), name);
    struct stat status {};
    if (!old.valid() || !old.Status(status))
        throw CannotCreateFile(path, errno);
    if (!S_ISREG(status.st_mode))
        throw ChangedDuringSaveError(path);
    return old;
}

// A file named by path is the file its links lead to. A file in a folder
// held open is that folder's entry itself, never a link that took its name
// after the read (the commit would refuse such a file, but too late not to
// have read it).
Place PlaceOf(const FileInFolder& file, bool replacing, GroupFolders& folders, const FileDescriptor* opened)
{
    std::shared_ptr<const OpenFolder> folder;
    std::string name = file.Name;
    if (!file.Folder) {
        const std::filesystem::path target = TargetOf(file.Path);
        folder = folders.Open(FolderOfPath(target.string()));
        name = target.filename().string();
    } else {
        folder = folders.Open(*file.Folder);
    }
    if (!folder)
        throw CannotCreateFile(file.Path, errno);
    FileDescriptor old = replacing ? OldFileOf(*folder, name, opened, file.Path) : FileDescriptor();
    return {std::move(folder), std::move(name), std::move(old)};
}

// The new file at `place`, the file that the replacement of `path` replaces
// (or creates, without a status `current`).
NewFile CreateBeside(const Place& place, const std::string& path, const std::optional<struct stat>& current,
                     mode_t newFileMode)
{
    std::shared_ptr<const OpenFolder> folder = place.Folder;
    const std::string& targetName = place.TargetName;
    RequireFolderAllowsSave(*folder, path);
    if (current)
        RequireWritableInPlace(folder->Descriptor.get(), targetName, *current, path);
    // A file created afresh gets the mode any new file gets there. A
    // replacement takes on the old file's owner, attributes and mode; until
    // then, a named one is private to the saver, and an unnamed one, which
    // nobody can reach, starts with the old file's permissions, so that it
    // seldom needs a change of mode. It is writable by its owner all the
    // same until its attributes are set: the user namespace takes none on a
    // file its owner may not write.
    return NewFile(std::move(folder), targetName, path, current ? (current->st_mode & 0777) | S_IWUSR : newFileMode,
                   current ? 0600 : newFileMode);
}

}  // namespace

StagedReplacement::StagedReplacement(const FileInFolder& file, const std::optional<struct stat>& current,
                                     GroupFolders& folders, mode_t newFileMode, const FileDescriptor* opened)
    : path_(file.Path), current_(current), mode_(current ? current->st_mode & 07777 : newFileMode), file_([&] {
          // Both the new file's folder and the likeness below go by the file
          // that the name leads to, or by the entry of a folder held open.
          Place place = PlaceOf(file, current.has_value(), folders, opened);
          if (current) {
              flags_ = InodeFlagsOf(place.Old);
              RequirePhotoAllowsSave(flags_, file.Path);
          }
          NewFile created = CreateBeside(place, file.Path, current, newFileMode);
          if (current) {
              Inherited inherited = InheritOwnerAttributesAndMode(created, place.Old, *current, mode_);
              lost_ = inherited.Lost;
              capabilities_ = std::move(inherited.Capabilities);
          }
          likenessFrom_ = std::move(place.Old);
          return created;
      }())
{
    if (current_)
        likeness_ = *current_;
}

void StagedReplacement::Write(std::string_view bytes)
{
    file_.Descriptor().WriteAll(bytes);
}

void StagedReplacement::CopyFrom(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count)
{
    CopyRange(source, offset, count, file_.Descriptor());
}

void StagedReplacement::KeepModificationTime(std::optional<std::filesystem::file_time_type> time)
{
    askedTimes_ = {time ? ToTimespec(*time) : Source().st_mtim, Source().st_atim};
    lost_.Date = !SetModificationTime(file_, askedTimes_->first, askedTimes_->second);
}

void StagedReplacement::TakeLikenessOf(const FileDescriptor& from, const struct stat& status, mode_t mode)
{
    FileDescriptor likenessFrom = from.Duplicate();
    if (!likenessFrom.valid())
        throw CannotCreateFile(path_, errno);
    flags_ = InodeFlagsOf(likenessFrom);
    mode_ = mode;
    Inherited inherited = InheritOwnerAttributesAndMode(file_, likenessFrom, status, mode_);
    lost_.UserAttributes = inherited.Lost.UserAttributes;
    lost_.Acl = inherited.Lost.Acl;
    lost_.GroupNarrowed = inherited.Lost.GroupNarrowed;
    capabilities_ = std::move(inherited.Capabilities);
    likeness_ = status;
    likenessFrom_ = std::move(likenessFrom);
}

void StagedReplacement::ContentWritten()
{
    if (!likenessFrom_.valid())
        return;  // a new file, which has nothing to put back
    if (mode_ & (S_ISUID | S_ISGID))
        (void)SetFileMode(file_, mode_);  // a mode that does not stick was told when it was first set
    if (!capabilities_.empty())
        SetFileCapabilities(file_.Descriptor(), capabilities_);
    // After the content: a file made append-only or synchronous would take
    // it otherwise, or slowly.
    // A new file takes its folder's flags where the file system passes them
    // on: with none to take and none to copy, it has the old file's already.
    if (flags_ && (flags_->Copied() != 0 || file_.Folder().Flags.Copied() != 0))
        lost_.InodeFlags = !SetCopiedInodeFlags(file_.Descriptor(), *flags_);
    // Its last use: a group of saves counts two descriptors a file.
    likenessFrom_ = FileDescriptor();
}

const struct stat& StagedReplacement::Source() const
{
    return current_ ? *current_ : likeness_;
}

void StagedReplacement::SetMode(mode_t mode)
{
    if (mode == mode_)
        return;
    lost_.Mode = !SetFileMode(file_, mode);
    mode_ = mode;
}

void StagedReplacement::GuardAgainstWriters(FileDescriptor reader)
{
    writers_ = WriterGuard(std::move(reader), path_);
}

Flushable StagedReplacement::FileOnDisk() const
{
    return {file_.Descriptor().get(), file_.Folder().Status.st_dev};
}

Flushable StagedReplacement::FolderOnDisk() const
{
    return {file_.Folder().Descriptor.get(), file_.Folder().Status.st_dev};
}

std::pair<dev_t, ino_t> StagedReplacement::FolderIdentity() const
{
    return {file_.Folder().Status.st_dev, file_.Folder().Status.st_ino};
}

void StagedReplacement::MarkFlushed(int failure)
{
    flushFailure_ = failure;
}

void StagedReplacement::Commit()
{
    if (!flushFailure_) {
        Unmark();
        MarkFlushed(::fsync(file_.Descriptor().get()) == 0 ? 0 : errno);
    }
    if (*flushFailure_ != 0)
        throw StreamWriteError(*flushFailure_);
    if (!current_) {
        file_.TakeFreeName();
        return;
    }
    {
        const LeaseHold hold(writers_);
        RequireTargetUnchanged();
        writers_.RequireNoWriterSince(path_);
        TakeTargetsPlace();
    }
    if (askedTimes_)
        lost_.Date = !KeepModificationTimeOfName(file_.Folder().Descriptor.get(), file_.TargetName(),
                                                 askedTimes_->first, askedTimes_->second);
}

// A writer may open the old file between the checks of the commit and the
// rename, and would write into a file no longer under the name. Where a lease
// tells of writers, the new file takes the name so that the old one stays
// under a hidden name (NewFile::SwapWithTarget), and the old file is put back
// when a writer came meanwhile: the old file, with the writer's bytes, stays.
// So is another program's file that took the name in that instant.
void StagedReplacement::TakeTargetsPlace()
{
    if (!writers_.Leased() || !file_.SwapWithTarget(writers_.Reader())) {
        file_.ReplaceTarget();
        return;
    }
    const bool writerCame = writers_.WriterCame();
    if (writerCame || !file_.SetAsideIs(writers_.Reader())) {
        file_.PutOldFileBack();
        throw writerCame ? OpenedForWritingError(path_) : ChangedDuringSaveError(path_);
    }
    file_.CloseInPlace();
    oldSetAside_ = true;
}

void StagedReplacement::Settle()
{
    if (!std::exchange(oldSetAside_, false))
        return;
    if (!writers_.WriterCame()) {
        // Where names cannot be swapped (FUSE), the old file is closed
        // before its name goes: ntfs-3g and other daemons that go by path
        // keep a file removed while open under a name of their own,
        // ".fuse_hiddenNNN", until its close, and a power cut meanwhile
        // leaves it in the folder.
        if (Lacks(Device(), SaveStep::SwapNames))
            writers_ = WriterGuard();
        file_.DropOldFile();
        oldDropped_ = true;
        return;
    }
    file_.PutOldFileBack();
    // The group's flush of the folder came before: this rename needs its own.
    (void)::fsync(file_.Folder().Descriptor.get());  // failing, the writer's bytes are there all the same
    throw OpenedForWritingError(path_);
}

// Another program may have removed, replaced or rewritten the file while the
// new content was being written; taking its place now would undo that
// program's work unseen. Any change to a file moves its ctime, and the size
// tells of a change that a file system with coarse times may not show. The
// status is asked afresh of the file system (AT_STATX_FORCE_SYNC): a network
// or FUSE file system would otherwise answer what it saw last, and leases,
// which tell of writers, do not reach its other clients.
void StagedReplacement::RequireTargetUnchanged() const
{
    struct statx now {};
    if (::statx(file_.Folder().Descriptor.get(), file_.TargetName().c_str(), AT_STATX_FORCE_SYNC,
                STATX_INO | STATX_CTIME | STATX_SIZE, &now)
        != 0)
        throw CannotCreateFile(path_, errno);
    const bool same = ::makedev(now.stx_dev_major, now.stx_dev_minor) == current_->st_dev
                      && now.stx_ino == current_->st_ino && now.stx_ctime.tv_sec == current_->st_ctim.tv_sec
                      && now.stx_ctime.tv_nsec == static_cast<std::uint32_t>(current_->st_ctim.tv_nsec)
                      && now.stx_size == static_cast<std::uint64_t>(current_->st_size);
    if (!same)
        throw ChangedDuringSaveError(path_);
}

bool SameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace notaline
