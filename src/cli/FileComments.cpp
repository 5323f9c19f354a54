// SPDX-License-Identifier: MIT
#include "cli/FileComments.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "core/CollectionWalk.h"
#include "platform/Error.h"
#include "platform/FileIdentity.h"

namespace notaline::cli {

void RequireJpegFileName(const std::string& file)
{
    if (!IsJpegFileName(file))
        throw Error("File is not a JPEG");
}

namespace {

// Damage that the user should know of before trusting the file, or a save
// of it (which keeps every other byte as it is); no failure.
void WarnOfDamage(const std::string& file, JpegDamage damage)
{
    switch (damage) {
    case JpegDamage::None:
        return;
    case JpegDamage::SegmentsEndEarly:
        return ReportWarning(file, "Corrupted JPEG image: its segments end before the picture data");
    case JpegDamage::NoEndMarker:
        return ReportWarning(file, "Corrupted JPEG image: no end-of-image marker; the file may be cut short");
    }
}

}  // namespace

CommentSegments ReadFileComments(const FileInFolder& file)
{
    RequireJpegFileName(file.Path);
    CommentSegments segments = CommentStore::ReadCommentSegments(file);
    if (segments.Damage != JpegDamage::None) {
        FlushOutput();  // what went out about the files before comes first
        WarnOfDamage(file.Path, segments.Damage);
    }
    return segments;
}

std::string ExplainFailure(const FileSelection& files, const std::string& path, const std::string& message)
{
    if (files.Recursive)
        return message;
    const std::optional<FileIdentity> identity = IdentityOf(path);
    return identity && identity->Folder ? "is a folder; use -r" : message;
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
    CollectionWalk walk(
        files.Recursive,
        [&](const FileInFolder& file) {
            CommentSegments segments;
            try {
                segments = ReadFileComments(file);
            } catch (const std::exception& e) {
                return failed(file.Path, ExplainFailure(files, file.Path, e.what()));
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
    return status;
}

void ReportWouldChange(const std::string& path, std::string_view payload)
{
    const bool removes = payload.empty();
    WriteOutput((removes ? "would remove the comment of " : "would set ") + path + "\n");
}

}  // namespace notaline::cli
