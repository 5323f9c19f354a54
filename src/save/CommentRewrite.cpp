// SPDX-License-Identifier: MIT
#include "save/CommentRewrite.h"

#include "formats/CommentRead.h"
#include "formats/FileOffsetEdits.h"
#include "formats/JpegName.h"
#include "formats/JpegSegments.h"
#include "platform/Error.h"

#include <utility>
#include <vector>

namespace notaline {

namespace {

// Does `read` on `source`, opened with `status`. A read that ends before the
// size the file had at its open finds a file that is not what its size said:
// another program is changing it (an append on its way through FUSE shows in
// the size before its bytes can be read), and the save says so. So does a
// failed read of a file whose size or change time has moved. A segment that
// runs past the end is the data's own fault.
template <typename Read>
void ReadUnlessChanged(const std::string& path, const FileDescriptor& source, const struct stat& status, Read read)
{
    try {
        read();
    } catch (const Error& error) {
        if (error.Kind() != ErrorKind::ReadFailed)
            throw;
        const bool endedEarly = error.Code() == 0;  // a failed read carries the system's reason
        struct stat now {};
        if (endedEarly || (source.Status(now) && (now.st_size != status.st_size || !SameVersion(now, status))))
            throw ChangedDuringSaveError(path);
        throw;
    }
}

// The photo a rewrite copies from, and the comment segments it takes out.
struct RewriteSource {
    OpenPhoto Photo;
    std::vector<SegmentRange> Old;
};

RewriteSource OpenForRewrite(const FileInFolder& photo, std::string_view payload, CommentsReplaced replaced)
{
    // Every byte of the payload is stored, NUL included: a comment segment
    // holds any bytes, and a comment read and written back must not lose
    // its tail.
    RequireJpegFileName(photo.Path);
    RequireCommentFits(payload);
    RewriteSource source{OpenPhotoForReading(photo), {}};
    const auto size = static_cast<std::uint64_t>(source.Photo.Status.st_size);
    if (size < StartOfImageSize)
        throw StreamReadError();
    ReadUnlessChanged(photo.Path, source.Photo.File, source.Photo.Status, [&] {
        FileBytes bytes(source.Photo.File, size);
        if (!StartsWithStartOfImage(bytes))
            ThrowNotJpegData(size);
        source.Old = LocateSegments(bytes, CommentMarker, replaced).Found;
    });
    return source;
}

}  // namespace

void WritePlan(StagedReplacement& staged, const RewritePlan& plan, const FileDescriptor& source,
               const struct stat& status, const std::string& path)
{
    for (const RewritePiece& piece : plan.Pieces) {
        staged.Write(piece.Bytes);
        ReadUnlessChanged(path, source, status,
                          [&] { staged.CopyFrom(source, piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin); });
    }
}

StagedReplacement StageCommentRewrite(const FileInFolder& photo, std::string_view payload, GroupFolders& folders,
                                      CommentsReplaced replaced, const MoreEdits& more)
{
    RewriteSource source = OpenForRewrite(photo, payload, replaced);
    const auto size = static_cast<std::uint64_t>(source.Photo.Status.st_size);
    // The other edits are planned, and may refuse, before anything is written.
    std::vector<SegmentEdit> edits = CommentEdits(payload, source.Old);
    if (more)
        edits = WithMoreEdits(std::move(edits), more(source.Photo.File, size));
    ReadUnlessChanged(photo.Path, source.Photo.File, source.Photo.Status, [&] {
        FileBytes bytes(source.Photo.File, size);
        FollowFileOffsets(bytes, edits);
    });
    const RewritePlan plan = PlanRewrite(size, edits);
    StagedReplacement staged(photo, source.Photo.Status, folders, 0666, &source.Photo.File);
    WritePlan(staged, plan, source.Photo.File, source.Photo.Status, photo.Path);
    staged.GuardAgainstWriters(std::move(source.Photo.File));
    return staged;
}

StagedReplacement StageContainerRewrite(const FileInFolder& photo, GroupFolders& folders, const MoreEdits& plan)
{
    OpenPhoto source = OpenPhotoForReading(photo);
    const auto size = static_cast<std::uint64_t>(source.Status.st_size);
    std::vector<SegmentEdit> edits;
    ReadUnlessChanged(photo.Path, source.File, source.Status, [&] { edits = plan(source.File, size); });
    StagedReplacement staged(photo, source.Status, folders, 0666, &source.File);
    WritePlan(staged, PlanRewrite(size, edits), source.File, source.Status, photo.Path);
    staged.GuardAgainstWriters(std::move(source.File));
    return staged;
}

void CheckContainerRewrite(const FileInFolder& photo, const MoreEdits& plan)
{
    const OpenPhoto source = OpenPhotoForReading(photo);
    (void)plan(source.File, static_cast<std::uint64_t>(source.Status.st_size));
    GroupFolders folders;
    const StagedReplacement dropped(photo, source.Status, folders, 0666, &source.File);
}

void CheckCommentRewrite(const FileInFolder& photo, std::string_view payload, CommentsReplaced replaced,
                         const MoreEdits& more)
{
    const RewriteSource source = OpenForRewrite(photo, payload, replaced);
    if (more)
        (void)more(source.Photo.File, static_cast<std::uint64_t>(source.Photo.Status.st_size));
    // The new file is made and given the old one's owner and attributes,
    // as a save does, and dropped before any content goes into it: every
    // refusal of the folder, the permission rule or the owner comes as the
    // save would meet it.
    GroupFolders folders;
    const StagedReplacement dropped(photo, source.Photo.Status, folders, 0666, &source.Photo.File);
}

}  // namespace notaline
