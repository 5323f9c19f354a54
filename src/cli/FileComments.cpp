// SPDX-License-Identifier: MIT
#include "cli/FileComments.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "core/CollectionWalk.h"
#include "platform/Error.h"

namespace notaline::cli {

void RequireJpegFileName(const std::string& file)
{
    if (!IsJpegFileName(file))
        throw Error("File is not a JPEG");
}

CommentSegments ReadFileComments(const FileInFolder& file)
{
    RequireJpegFileName(file.Path);
    return CommentStore::ReadCommentSegments(file);
}

bool WouldChange(const CommentSegments& segments, std::string_view payload, CommentsReplaced replaced)
{
    const std::string_view stored = payload;
    // An empty payload writes no segment: a file without one stays as it is.
    if (stored.empty())
        return segments.First.has_value();
    return segments.First != stored || (replaced == CommentsReplaced::Every && segments.Further > 0);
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
                    segments = ReadFileComments(file);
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

void ReportWouldChange(const std::string& path, std::string_view payload)
{
    const bool removes = payload.empty();
    WriteOutput((removes ? "would remove the comment of " : "would set ") + path + "\n");
}

}  // namespace notaline::cli
