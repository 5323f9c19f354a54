// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Progress.h"
#include "cli/Report.h"
#include "save/SavePhotos.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace notaline::cli {

// Saves the files of a command through the many-file save, a batch at a
// time, so that a command over a whole collection holds only one batch of
// names, and no more folders open than its share of descriptors. Every file
// that fails is reported in its place among the others, and the progress
// line (on a terminal, for a run that takes a while) counts them apart from
// those done.
class SaveQueue {
public:
    // `total`: how many files there will be, when that is known beforehand.
    SaveQueue(const SaveOptions& options, std::optional<std::size_t> total);
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // `whenSaved`: a note said in the file's place once it is saved, if any.
    void Save(CommentChange change, std::string whenSaved = {});
    // A file, or a folder, that failed before its save.
    void Fail(const std::string& what, const std::string& message);
    // A file that needs no save, said on standard error in its place.
    void Note(const std::string& what, const std::string& message);
    // A file that needs no save.
    void Skip();
    // Saves what is still waiting and answers the exit status.
    int Finish();

    // The files saved, and those that failed, so far.
    std::size_t Saved() const { return saved_; }
    std::size_t Failures() const { return failures_; }

private:
    // Standard error in the file's place, after the saves waiting before it.
    void Say(ReportKind kind, const std::string& what, const std::string& message);
    void SaveWaiting();

    SaveOptions options_;
    Progress progress_;
    std::vector<CommentChange> waiting_;
    std::map<std::string, std::string, std::less<>> notesWhenSaved_;
    std::size_t foldersWaiting_ = 0;  // the folders held open for them
    std::size_t saved_ = 0;
    std::size_t failures_ = 0;
};

}  // namespace notaline::cli
