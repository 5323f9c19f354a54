// SPDX-License-Identifier: MIT
#pragma once

#include "formats/PhotoNames.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace notaline {

// The moment a file was last changed, at full precision. It stands in for the
// creation time: Linux cannot set a file's birth time, and the date a user sees
// in a file manager is the modification time.
using FileTime = std::filesystem::file_time_type;

// The modification time in a file's status.
FileTime ModificationTimeOf(const struct stat& status);

// A photo open for reading, with its status as of the open. All of its
// content that a read or a rewrite uses is read through this one descriptor,
// so that a file replaced by another one meanwhile cannot mix into it.
struct OpenPhoto {
    FileDescriptor File;
    struct stat Status {};
};

// Opens the regular file under the name, a link under it not followed where
// the file lies in a folder held open. A folder, a pipe or a device under
// the name is "Cannot open file ..." too: it must not read as a file without
// a comment, nor leave the program waiting on a pipe.
OpenPhoto OpenPhotoForReading(const FileInFolder& file);

// Opens the photo for a read of its comment after the name test, and puts
// the file's modification time in `modified`. The time comes from the status
// that the open checks anyway, so it is captured, as ever, before the open,
// also when the open then fails; a name failure leaves it as it was.
OpenPhoto OpenPhotoForCommentRead(const std::string& fileName, FileTime& modified);

// The comment's payload bytes of an open photo; empty when it has no comment.
// A comment that runs past the end is a "Stream read error".
std::string ReadCommentPayload(const OpenPhoto& photo);

// The comment's payload bytes of the photo under the name, after the name
// test; `modified` as OpenPhotoForCommentRead.
std::string ReadCommentPayload(const std::string& fileName, FileTime& modified);
std::string ReadCommentPayload(const std::string& fileName);

// What a read saw of damage to a file, which still has its comment read and
// may still be saved: a save keeps every other byte as it is.
enum class JpegDamage {
    None,
    SegmentsEndEarly,  // the segment chain breaks off before the picture data
    NoEndMarker,       // no end-of-image marker near the end: the file may be cut short
};

// The comment segments on a file's segment chain.
struct CommentSegments {
    std::optional<std::string> First;  // the first one's payload; none when the file has no comment
    std::size_t Further = 0;           // how many more follow it
    JpegDamage Damage = JpegDamage::None;
    // What the content is; for a photo of another format, First is the
    // comment its container keeps, where the format keeps one.
    PhotoFormat Format = PhotoFormat::Jpeg;
    bool KeepsComment = true;  // whether the format keeps a comment at all
};

// Every comment segment of the file, and what the read saw of damage. No
// name test: the content decides, so that a JPEG under another name (a
// backup) can be read. Unlike the other reads, a file that does not begin
// with FF D8 FF is an error here ("File is not a JPEG: ..."), as it is for a
// rewrite: a command line that lists comments must not show such a file as
// one without a comment; so is a comment segment that runs past the end of
// the file ("Corrupted JPEG image: ...").
CommentSegments ReadCommentSegments(const FileInFolder& fileName);
// The same of a photo open already; `path` names it in errors.
// A photo whose content is of another format the program knows has the
// comment its container keeps; ErrorKind::DamagedPhoto where the container
// cannot be followed, and for a file named as another format whose content
// is of none.
CommentSegments ReadCommentSegments(const OpenPhoto& photo, const std::string& path);

// ErrorKind::NotJpeg for data of `size` bytes that does not begin as a JPEG:
// inserting a segment into data that is no JPEG would damage it.
[[noreturn]] void ThrowNotJpegData(std::uint64_t size);

}  // namespace notaline
