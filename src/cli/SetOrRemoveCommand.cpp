// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"
#include "cli/ChangeRun.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "core/CollectionWalk.h"

namespace notaline::cli {

namespace {

// With -r the number of files is known only once the walk is over.
std::optional<std::size_t> KnownTotal(const FileSelection& files)
{
    // Two paths without -r give 2; no value makes the progress line count files as they are found.
    return files.Recursive ? std::nullopt : std::optional(files.Paths.size());
}

}  // namespace

int SetOrRemoveComments(const FileSelection& files, const SetOrRemove& change, const SaveOptions& options)
{
    // Declared ahead of the run, which is given its address, so that it is destroyed after it.
    LegacyRule legacyRule;
    ChangeRun run(options, change.DryRun, KnownTotal(files), change.ByLegacyRule ? &legacyRule : nullptr,
                  !files.Recursive);
    CollectionWalk walk(
        files.Recursive,
        [&](const FileInFolder& file) {
            // Every comment segment on the chain goes, not just the first, and an empty payload
            // puts none in its place. Without a description the empty MoreEdits adds no further
            // edits.
            run.Change({file, change.Payload, CommentsReplaced::Every,
                        change.Description ? DescriptionEdits(*change.Description) : MoreEdits{}},
                       change.Description);
        },
        [&](const std::string& folder, const std::string& message) { run.Fail(folder, message); },
        [&](const std::string& link) { run.SkipLink(link); });
    // The folder hook, the names and the sidecars are set before the first Walk, which calls back
    // into the run.
    walk.OnFolderEntered([&](const FolderHandle& folder) { run.EnterFolder(folder); });
    walk.TakeNames(files.Names);
    run.NameSidecars(change.Sidecar);
    for (const std::string& path : files.Paths)
        walk.Walk(path);
    return run.Finish();
}

}  // namespace notaline::cli
