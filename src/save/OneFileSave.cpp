// SPDX-License-Identifier: MIT
#include "save/OneFileSave.h"

#include "platform/FileAttributes.h"
#include "save/Backup.h"
#include "save/CommentRewrite.h"
#include "save/GroupFlush.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace notaline {

namespace {

mode_t ModeWithReadOnly(mode_t mode, bool readOnly)
{
    return static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(mode & 07777), readOnly));
}

// Whether `notice` is told of the file system `device` for the first time in
// this run: a folder of photos on a memory card would say it for each one.
bool FirstTimeFor(dev_t device, SaveNotice notice)
{
    static std::mutex mutex;
    static std::set<std::pair<dev_t, SaveNotice>> told;
    const std::lock_guard lock(mutex);
    return told.emplace(device, notice).second;
}

}  // namespace

StageContent FileChange::Stage() const
{
    if (ContainerPlan)
        return [this](GroupFolders& folders) { return StageContainerRewrite(File, folders, More); };
    return [this](GroupFolders& folders) { return StageCommentRewrite(File, Payload, folders, Replaced, More); };
}

template <typename Step>
void OneFileSave::Try(Step step)
{
    try {
        step();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

OneFileSave::OneFileSave(const FileInFolder& file, const StageContent& stage, const SaveOptions& options,
                         std::optional<FileTime> keptDate, GroupFolders& folders)
    : fileName_(file.Path)
{
    Try([&] {
        // The folder is tidied before the file is read (GroupFolders::Open):
        // a save of this very file killed between its two renames on a file
        // system that cannot swap names left it set aside, nameless, and it
        // is put back first. A folder that cannot be opened fails the read
        // below, which says why.
        (void)(file.Folder ? folders.Open(*file.Folder) : folders.Open(FolderOfPath(file.Path)));
        // The backup first: where space runs short, it is the one the user
        // asked to be sure of, and the message names it.
        if (options.Backup) {
            backup_ = StageBackup(file, folders);
            backupKept_ = !backup_;
        }
        staged_.emplace(stage(folders));
        staged_->ContentWritten();
        if (backup_ && !SameVersion(backup_->Source(), staged_->Source()))
            throw ChangedDuringSaveError(file.Path);
        if (options.KeepDate)
            staged_->KeepModificationTime(keptDate);
        if (options.ReadOnly)
            staged_->SetMode(ModeWithReadOnly(staged_->Mode(), *options.ReadOnly));
    });
}

std::optional<FileKey> OneFileSave::Key() const
{
    if (!staged_)
        return std::nullopt;
    return FileKey{staged_->Source().st_dev, staged_->Source().st_ino};
}

void OneFileSave::NameBackup()
{
    if (StagedReplacement* backup = Backup())
        Try([this, backup] {
            try {
                backup->Commit();
            } catch (const Error& error) {
                if (error.Code() != EEXIST)
                    throw;
                backupKept_ = true;
            }
        });
}

void OneFileSave::Commit()
{
    if (StagedReplacement* staged = Staged())
        Try([staged] { staged->Commit(); });
    detachedLinks_ = !failure_ && staged_ && staged_->Source().st_nlink > 1;
}

void OneFileSave::Settle()
{
    if (StagedReplacement* staged = Staged())
        Try([staged] { staged->Settle(); });
    detachedLinks_ = detachedLinks_ && !failure_;
}

void OneFileSave::Release()
{
    backup_.reset();
    staged_.reset();
}

void OneFileSave::Report(const SaveReport& report, const NoticeReport& notices) const
{
    report(fileName_, failure_, detachedLinks_);
    if (failure_ || !staged_ || !notices)
        return;
    // Said of every file: each one's backup is its own.
    if (backupKept_)
        notices(fileName_, SaveNotice::OldBackupKept);
    const NotKept& lost = staged_->Lost();
    const std::pair<bool, SaveNotice> told[] = {
        {lost.Date, SaveNotice::DateNotKept},
        {lost.Mode, SaveNotice::ReadOnlyNotKept},
        {lost.UserAttributes, SaveNotice::AttributesNotKept},
        {lost.Acl && !lost.GroupNarrowed, SaveNotice::AclNotKept},
        {lost.Acl && lost.GroupNarrowed, SaveNotice::AclNotKeptGroupNarrowed},
        {lost.InodeFlags, SaveNotice::InodeFlagsNotKept},
    };
    for (const auto& [notKept, notice] : told)
        if (notKept && FirstTimeFor(staged_->Device(), notice))
            notices(fileName_, notice);
}

namespace {

// The new contents and backups of `saves`, or after the commits those
// committed when `withBackups` is false.
std::vector<StagedReplacement*> Waiting(std::span<OneFileSave* const> saves, bool withBackups)
{
    std::vector<StagedReplacement*> waiting;
    for (OneFileSave* save : saves) {
        if (StagedReplacement* replacement = save->Staged())
            waiting.push_back(replacement);
        if (StagedReplacement* backup = withBackups ? save->Backup() : nullptr)
            waiting.push_back(backup);
    }
    return waiting;
}

// The committed replacements of `saves` whose old files Settle removed.
std::vector<StagedReplacement*> OldFilesDropped(std::span<OneFileSave* const> saves)
{
    std::vector<StagedReplacement*> dropped;
    for (StagedReplacement* replacement : Waiting(saves, false))
        if (replacement->DroppedOldFile())
            dropped.push_back(replacement);
    return dropped;
}

std::vector<StagedReplacement*> Backups(std::span<OneFileSave* const> saves)
{
    std::vector<StagedReplacement*> backups;
    for (OneFileSave* save : saves)
        if (StagedReplacement* backup = save->Backup())
            backups.push_back(backup);
    return backups;
}

}  // namespace

void PutInPlace(std::span<OneFileSave* const> saves, const SaveReport& report, const NoticeReport& notices)
{
    FlushStaged(Waiting(saves, true));
    for (OneFileSave* save : saves)
        save->NameBackup();
    FlushFolders(Backups(saves));
    for (OneFileSave* save : saves)
        save->Commit();
    FlushFolders(Waiting(saves, false));
    for (OneFileSave* save : saves)
        save->Settle();
    // The old files' hidden names are gone: on exFAT a removal that never
    // reached the disk leaves, after a power cut, a folder that cannot be
    // read until it is repaired, and the save has returned by then.
    FlushFolders(OldFilesDropped(saves));
    for (const OneFileSave* save : saves)
        save->Report(report, notices);
}

Error WithSystemReason(const Error& error, const std::string& path)
{
    if (error.Code() == 0)
        return error;
    return CannotCreateFile(path, error.Code());
}

}  // namespace notaline
