// SPDX-License-Identifier: MIT
#include "cli/FileComments.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "core/CollectionWalk.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"

namespace notaline::cli {

namespace {

bool CommentChanges(const CommentSegments& segments, std::string_view payload, CommentsReplaced replaced)
{
    // An empty payload writes no segment: a file without one stays as it is.
    if (payload.empty())
        return segments.First.has_value();
    return segments.First != payload || (replaced == CommentsReplaced::Every && segments.Further > 0);
}

bool ModeChanges(const FileInFolder& file, const SaveOptions& options)
{
    if (!options.ReadOnly)
        return false;
    const std::optional<struct stat> status = StatusOf(file);
    if (!status)
        throw CannotOpenFile(file.Path, errno);
    const auto attributes = static_cast<FileAttr>(status->st_mode & 07777);
    return WithReadOnly(attributes, *options.ReadOnly) != attributes;
}

}  // namespace

SaveEffect EffectOfSave(const FileInFolder& file, std::string_view payload, CommentsReplaced replaced,
                        const SaveOptions& options)
{
    if (CommentChanges(CommentStore::ReadCommentSegments(file), payload, replaced))
        return SaveEffect::Comment;
    return ModeChanges(file, options) ? SaveEffect::Mode : SaveEffect::None;
}

int ReadEachFile(const FileSelection& files, const FileRead& read, const std::function<void()>& finish)
{
    int status = ExitSuccess;
    const auto failed = [&status](const std::string& what, const std::string& message) {
        FlushOutput();
        ReportFailure(what, message);
        status = ExitFailure;
    };
    try {
        CollectionWalk walk(
            files.Recursive,
            [&](const FileInFolder& file) {
                CommentSegments segments;
                try {
                    segments = CommentStore::ReadCommentSegments(file);
                } catch (const std::exception& e) {
                    return failed(file.Path, e.what());
                }
                read(file.Path, segments);
            },
            failed,
            [](const std::string& link) {
                FlushOutput();
                ReportSkippedLink(link);
            });
        for (const std::string& path : files.Paths)
            walk.Walk(path);
        finish();
        FlushOutput();
    } catch (const Error& e) {
        ReportFailure("standard output", e.what());
        return ExitFailure;
    }
    return status;
}

}  // namespace notaline::cli
