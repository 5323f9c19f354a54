// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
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

// The payload each file gets: the edit's, or, by the legacy rule, the same
// text in the legacy code page where the file's comment is in it. A run has
// at most these two, whatever the number of files.
class PayloadOfEachFile {
public:
    explicit PayloadOfEachFile(const CommentEdit& edit) : edit_(edit) {}

    std::string_view For(const CommentSegments& segments)
    {
        if (!edit_.ByLegacyRule)
            return edit_.Payload;
        std::optional<std::string> converted = rule_.Converted(edit_.Payload, segments.First);
        if (!converted)
            return edit_.Payload;
        if (!inLegacy_)
            inLegacy_ = std::move(converted);
        return *inLegacy_;
    }

private:
    const CommentEdit& edit_;
    LegacyRule rule_;
    std::optional<std::string> inLegacy_;
};

int EditForReal(const FileSelection& files, const CommentEdit& edit, const SaveOptions& options)
{
    PayloadOfEachFile payloads(edit);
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
            CommentSegments segments;
            try {
                segments = ReadFileComments(file);
            } catch (const std::exception& e) {
                return saver.Fail(file.Path, ExplainFailure(files, file.Path, e.what()));
            }
            saver.Save({file, payloads.For(segments), edit.Replaced});
        },
        [&](const std::string& folder, const std::string& message) { saver.Fail(folder, message); });
    return saver.Finish();
}

}  // namespace

int EditComments(const FileSelection& files, const CommentEdit& edit, const SaveOptions& options)
{
    if (!edit.DryRun)
        return EditForReal(files, edit, options);
    PayloadOfEachFile payloads(edit);
    return ReadEachFile(
        files,
        [&](const std::string& path, const CommentSegments& segments) {
            const std::string_view payload = payloads.For(segments);
            if (WouldChange(segments, payload, edit.Replaced))
                ReportWouldChange(path, payload);
        },
        [] {});
}

}  // namespace notaline::cli
