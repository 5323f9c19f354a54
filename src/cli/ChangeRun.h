// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommentEncoding.h"
#include "cli/FileComments.h"
#include "cli/SaveQueue.h"
#include "formats/RawSidecar.h"
#include "save/FolderTidy.h"
#include "save/SavePhotos.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace notaline::cli {

// The files a command changes, each through the same steps in a real run
// and in a dry run (-n), so that the two agree: the name test, a read of the
// file as the save reads it, and the question whether the change would
// leave it as it is (the same comment, nothing to remove, the read-only
// state as asked). Such a file is skipped: no rewrite, no new date, no
// backup. A real run hands the others to the save; a dry run makes the
// checks the save makes before it writes (CheckCommentRewrite) and
// lists each file it would change on standard output (an OutputError when
// that cannot be written ends the command). Either way, a file that fails is
// reported and the others are still done; a file whose change takes out
// more than one comment segment is said to, and the run ends with its
// summary (cli/Report.h).
class ChangeRun {
public:
    // `total`: how many files there will be, when that is known beforehand.
    // `legacyRule`: where the payload goes in the legacy code page for a file
    // whose comment is in it (cli/CommentEncoding.h); null when --encoding
    // has chosen. `namedFiles`: the files are paths the user named without
    // -r, so a folder among them is said to be one.
    ChangeRun(const SaveOptions& options, bool dryRun, std::optional<std::size_t> total, LegacyRule* legacyRule,
              bool namedFiles);

    // Tidies what killed saves left in a folder the run enters, before it is
    // read (save/FolderTidy.h); a dry run lists what it would tidy. A named
    // file's folder is tidied by Change.
    void EnterFolder(const FolderHandle& folder);
    // `change.Payload` is held by the caller until Finish. `description`:
    // the text `change.More` writes as the description, which a photo of
    // another format than JPEG gets through its own container.
    void Change(CommentChange change, const std::optional<std::string>& description = std::nullopt);
    // A file, or a folder, that failed before its change.
    void Fail(const std::string& what, const std::string& message);
    // A link a walk skipped because it leads outside the walked folder, on
    // standard error; not a failure.
    void SkipLink(const std::string& link);
    // A file left as it is, and why, on standard error; not a failure.
    void LeaveAlone(const std::string& file, const std::string& reason);
    // A file that a table row without a comment leaves as it is: said as
    // LeaveAlone does, unless the file has no comment either.
    void LeaveAloneUnlessCommented(const std::string& file, const std::string& reason);
    // Saves what is still waiting and answers the exit status.
    int Finish();
    // How a new sidecar of a camera RAW file is named.
    void NameSidecars(SidecarName naming) { sidecarName_ = naming; }

private:
    SaveEffect ChangeOtherFormat(CommentChange& change, const CommentSegments& segments,
                                 const std::optional<std::string>& description);
    // What a change does to a photo of another format than JPEG, whose
    // container then plans every edit.
    void ChangeSidecar(const CommentChange& change, const std::optional<std::string>& description);
    SaveEffect OtherFormatEffect(CommentChange& change, const CommentSegments& segments,
                                 const std::optional<std::string>& description);
    void ReportTidied(const std::string& folder, const std::vector<AbandonedFile>& tidied);
    std::string_view PayloadFor(std::string_view payload, const CommentSegments& segments);
    void ReportWouldChange(const CommentChange& change, SaveEffect effect, std::size_t segments);
    void ReportSummary() const;

    SaveOptions options_;
    bool dryRun_;
    LegacyRule* legacyRule_;
    bool namedFiles_;
    // Each payload the legacy rule has written in the legacy code page, by
    // the text given: a run of `set` holds one, whatever its files.
    std::map<std::string, std::string, std::less<>> inLegacy_;
    SaveQueue saver_;
    std::set<std::string> tidiedFolders_;  // the folders of named files, tidied once
    std::size_t unchanged_ = 0;            // already as asked
    std::size_t wouldChange_ = 0;          // in a dry run
    std::size_t leftAlone_ = 0;            // by the table's word
    std::size_t sidecarsMade_ = 0;
    SidecarName sidecarName_ = SidecarName::Base;
};

}  // namespace notaline::cli
