// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/FileComments.h"
#include "cli/FileSaver.h"
#include "core/CollectionWalk.h"

namespace notaline::cli {

namespace {

// With -r the number of files is known only once the walk is over.
std::optional<std::size_t> KnownTotal(const FileSelection& files)
{
    return files.Recursive ? std::nullopt : std::optional(files.Paths.size());
}

void WalkAll(const FileSelection& files, const CollectionWalk::FileFound& found,
             const CollectionWalk::FolderFailed& failed)
{
    CollectionWalk walk(files.Recursive, found, failed, ReportSkippedLink);
    for (const std::string& path : files.Paths)
        walk.Walk(path);
}

int EditForReal(const FileSelection& files, const CommentEdit& edit, const SaveOptions& options)
{
    FileSaver saver(options, KnownTotal(files));
    WalkAll(
        files,
        [&](const FileInFolder& file) {
            // The name test comes first, so that a refused file is not even
            // opened to read its attributes.
            if (!IsJpegFileName(file.Path))
                return saver.Fail(file.Path, ExplainFailure(files, file.Path, "File is not a JPEG"));
            // The read says what is wrong with a file in the words `get`
            // uses, and warns of damage before the save keeps it.
            try {
                (void)ReadFileComments(file);
            } catch (const std::exception& e) {
                return saver.Fail(file.Path, ExplainFailure(files, file.Path, e.what()));
            }
            saver.Save({file, edit.Payload, edit.Replaced});
        },
        [&](const std::string& folder, const std::string& message) { saver.Fail(folder, message); });
    return saver.Finish();
}

}  // namespace

int EditComments(const FileSelection& files, const CommentEdit& edit, const SaveOptions& options)
{
    if (!edit.DryRun)
        return EditForReal(files, edit, options);
    return ReadEachFile(
        files,
        [&edit](const std::string& path, const CommentSegments& segments) {
            if (WouldChange(segments, edit.Payload, edit.Replaced))
                ReportWouldChange(path, edit.Payload);
        },
        [] {});
}

}  // namespace notaline::cli
