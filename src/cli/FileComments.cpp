// SPDX-License-Identifier: MIT
#include "cli/FileComments.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/Report.h"
#include "core/CollectionWalk.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/FileIdentity.h"

namespace notaline::cli {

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

// An absent first segment never equals a payload, so a file without a comment counts as changed by
// any text that is not empty. With First "Sea", Further 2 and payload "Sea", the answer is true
// under CommentsReplaced::Every, because the two further segments would go, and false otherwise.
bool CommentChanges(const CommentSegments& segments, std::string_view payload, CommentsReplaced replaced)
{
    // An empty payload writes no segment: a file without one stays as it is.
    if (payload.empty())
        return segments.First.has_value();
    return segments.First != payload || (replaced == CommentsReplaced::Every && segments.Further > 0);
}

}  // namespace

CommentSegments ReadFileComments(const FileInFolder& file)
{
    return ReadFileComments(OpenPhotoForReading(file), file.Path);
}

CommentSegments ReadFileComments(const OpenPhoto& photo, const std::string& path)
{
    // The name gives only an expectation, and none at all for a name of no known format. Apart
    // from camera RAW, which is settled here without reading the content, the format found in the
    // content is the one that callers get.
    const std::optional<PhotoFormat> named = FormatOfName(path);
    // A camera RAW file is never read for its captions: they are in its sidecar.
    if (named == PhotoFormat::CameraRaw)
        return {.Format = PhotoFormat::CameraRaw, .KeepsComment = false};
    CommentSegments segments = ReadCommentSegments(photo, path);
    if (named && named != segments.Format) {
        // Standard output is buffered, so it is flushed first to keep the warning after the text
        // of earlier files.
        FlushOutput();
        ReportWarning(path, "its content is " + std::string(FormatName(segments.Format)) + ", though its name says "
                                + std::string(FormatName(*named)));
    }
    if (segments.Damage != JpegDamage::None) {
        FlushOutput();  // what went out about the files before comes first
        WarnOfDamage(path, segments.Damage);
    }
    return segments;
}

SaveEffect EffectOfSave(const FileInFolder& file, const CommentSegments& segments, std::string_view payload,
                        CommentsReplaced replaced, const SaveOptions& options)
{
    // The comment is looked at first: SaveEffect::Comment covers a change of mode too, so the
    // file's status is needed only when the comment stays as it is.
    if (CommentChanges(segments, payload, replaced))
        return SaveEffect::Comment;
    return ModeChanges(file, options) ? SaveEffect::Mode : SaveEffect::None;
}

std::string NoCommentMessage(PhotoFormat format, std::string_view instead)
{
    return std::string(FormatName(format)) + " files keep no comment; " + std::string(instead);
}

bool ModeChanges(const FileInFolder& file, const SaveOptions& options)
{
    // ReadOnly has three states: unset leaves the mode alone, while true and false each ask for
    // one.
    if (!options.ReadOnly)
        return false;
    // errno is read straight after the failed call; a call put in between could overwrite the
    // reason.
    const std::optional<struct stat> status = StatusOf(file);
    if (!status)
        throw CannotOpenFile(file.Path, errno);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    const auto attributes = static_cast<FileAttr>(status->st_mode & 07777);
    return WithReadOnly(attributes, *options.ReadOnly) != attributes;
}

std::string ExplainFailure(const std::string& path, const std::string& message)
{
    // When the path's identity cannot be had either, the first message stands.
    const std::optional<FileIdentity> identity = IdentityOf(path);
    return identity && identity->Folder ? "is a folder; use -r" : message;
}

int ReadEachFile(const FileSelection& files, const FileRead& read, const std::function<void()>& finish)
{
    int status = ExitSuccess;
    // Serves both the files below and the folders that the walk cannot read. Once set, ExitFailure
    // stays, whatever the later files do.
    const auto failed = [&status](const std::string& what, const std::string& message) {
        FlushOutput();
        ReportFailure(what, message);
        status = ExitFailure;
    };
    CollectionWalk walk(
        files.Recursive,
        [&](const FileInFolder& file) {
            // Declared outside the try because `read` gets them after it. An exception from `read`
            // itself is therefore not reported here as a failure to read the file.
            OpenPhoto photo;
            CommentSegments segments;
            try {
                photo = OpenPhotoForReading(file);
                segments = ReadFileComments(photo, file.Path);
            } catch (const OutputError&) {
                // Reading can flush standard output ahead of a warning, so an output error can
                // arise inside this try.
                throw;  // not the file's failure: it ends the command
            } catch (const std::exception& e) {
                const std::string message = MessageFor(e);
                // With -r given, the advice to use -r would be pointless, so the message goes out
                // unchanged.
                return failed(file.Path, files.Recursive ? message : ExplainFailure(file.Path, message));
            }
            // This can be asked only after the read, since the content and not the name decides
            // whether the format keeps a comment.
            if (files.Names == WalkedNames::Jpeg && !segments.KeepsComment)
                return failed(file.Path, NoCommentMessage(segments.Format, "get --captions shows their description"));
            read(file, photo, segments);
        },
        failed,
        [](const std::string& link) {
            FlushOutput();
            ReportSkippedLink(link);
        });
    // Must come before the first Walk, so that it holds for every path.
    walk.TakeNames(files.Names);
    for (const std::string& path : files.Paths)
        walk.Walk(path);
    // Runs even when files failed, so that a writer can still complete its output, such as the end
    // of a JSON table.
    finish();
    // Brings a late write error out as an OutputError while the command can still report it.
    FlushOutput();
    return status;
}

}  // namespace notaline::cli
