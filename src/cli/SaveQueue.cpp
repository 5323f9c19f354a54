// SPDX-License-Identifier: MIT
#include "cli/SaveQueue.h"

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/Report.h"
#include "platform/FileDescriptor.h"

#include <exception>

namespace notaline::cli {

namespace {

// The names waiting for one call of the many-file save: as many as its
// largest group, so that no group is cut short by a batch's end.
constexpr std::size_t BatchSize = 1000;

std::string MessageOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return MessageFor(e);
    }
}

// A save replaces the file by a new one under this name; the file's other
// hard links keep the old content. Not an error: the user learns of it.
void ReportDetachedLinks(const std::string& file)
{
    Report(ReportKind::Notice, file,
           "this name now holds the new file; the file's other hard links keep the old content");
}

}  // namespace

SaveQueue::SaveQueue(const SaveOptions& options, std::optional<std::size_t> total) : options_(options), progress_(total)
{
    // A many-file save holds descriptors for each file and folder of a group
    // until the group is flushed, and a group is kept to its share of the
    // limit on open descriptors (DescriptorShare): the higher the limit, the
    // fewer flushes.
    if (total != 1)
        RaiseOpenFileLimit();
}

void SaveQueue::Save(CommentChange change, std::string whenSaved)
{
    if (!whenSaved.empty())
        notesWhenSaved_.insert_or_assign(change.File.Path, std::move(whenSaved));
    progress_.Found();
    // A file found by a walk holds its folder open until it is saved; the
    // files of one folder come one after the other.
    if (change.File.Folder && (waiting_.empty() || waiting_.back().File.Folder != change.File.Folder)) {
        if (foldersWaiting_ >= DescriptorShare())
            SaveWaiting();
        ++foldersWaiting_;
    }
    waiting_.push_back(std::move(change));
    if (waiting_.size() == BatchSize)
        SaveWaiting();
}

void SaveQueue::Fail(const std::string& what, const std::string& message)
{
    progress_.Found();
    Say(ReportKind::Failure, what, message);
    ++failures_;
    progress_.Failed();
}

void SaveQueue::Note(const std::string& what, const std::string& message)
{
    progress_.Found();
    Say(ReportKind::Note, what, message);
    progress_.Done();
}

void SaveQueue::Say(ReportKind kind, const std::string& what, const std::string& message)
{
    SaveWaiting();
    progress_.Clear();
    Report(kind, what, message);
}

void SaveQueue::Skip()
{
    progress_.Found();
    progress_.Done();
}

int SaveQueue::Finish()
{
    SaveWaiting();
    progress_.Clear();  // what the run says at its end takes the line's place
    return failures_ > 0 ? ExitFailure : ExitSuccess;
}

void SaveQueue::SaveWaiting()
{
    SavePhotos(
        waiting_, options_,
        [this](const std::string& file, std::exception_ptr failure, bool detachedLinks) {
            if (failure) {
                progress_.Clear();
                ReportFailure(file, MessageOf(failure));
                ++failures_;
                return progress_.Failed();
            }
            ++saved_;
            if (detachedLinks) {
                progress_.Clear();
                ReportDetachedLinks(file);
            }
            if (const auto note = notesWhenSaved_.find(file); note != notesWhenSaved_.end()) {
                progress_.Clear();
                ReportNote(file, note->second);
            }
            progress_.Done();
        },
        [this](const std::string& file, SaveNotice notice) {
            // Not an error: the comment is saved, and the exit status stays.
            progress_.Clear();
            Report(ReportKind::Notice, file, NoticeText(notice));
        });
    waiting_.clear();
    notesWhenSaved_.clear();
    foldersWaiting_ = 0;
}

}  // namespace notaline::cli
