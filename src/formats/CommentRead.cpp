// SPDX-License-Identifier: MIT
#include "formats/CommentRead.h"

#include "formats/Container.h"
#include "formats/JpegName.h"
#include "formats/JpegSegments.h"
#include "platform/Error.h"

#include <cerrno>
#include <chrono>

namespace notaline {

namespace {

// Opens a photo as a regular file and reads its comment, either as the bare payload of the first
// JPEG comment or as a summary with the count of further ones, the format and any damage seen.
// Opening checks the status under the name, opens, then checks the status of the descriptor
// itself. The reads take both their bytes and the file size from that one OpenPhoto.
void RequireRegularFile(const std::string& fileName, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw CannotOpenFile(fileName, EISDIR);
    // EINVAL, which the system gives for such a file, tells the user nothing.
    if (!S_ISREG(status.st_mode))
        throw CannotOpenFile(fileName, "Not a regular file (a pipe, a device or a socket)", EINVAL);
}

// The status of the file under the name, before it is opened.
struct stat NamedStatus(const FileInFolder& file)
{
    const std::optional<struct stat> named = StatusOf(file);
    if (!named)
        throw CannotOpenFile(file.Path, errno);
    return *named;
}

// Opens the existing file whose status under the name is `named`.
OpenPhoto OpenNamed(const FileInFolder& file, const struct stat& named)
{
    RequireRegularFile(file.Path, named);
    // Not blocking: should a pipe take the file's name after the check, the
    // open returns at once and the check below refuses it.
    OpenPhoto photo{OpenForReading(file, FileDescriptor::Waiting::NonBlocking), {}};
    if (!photo.File.valid() || !photo.File.Status(photo.Status))
        throw CannotOpenFile(file.Path, errno);
    // The first check spoke only for the name; this one speaks for the file actually opened, whose
    // size the reads use.
    RequireRegularFile(file.Path, photo.Status);
    return photo;
}

// The comment a photo of another format keeps, as its container reads it.
CommentSegments OtherFormatComment(const OpenPhoto& photo, PhotoFormat format)
{
    FileBytes bytes(photo.File, static_cast<std::uint64_t>(photo.Status.st_size), FileBytes::WholeBlock);
    // OpenContainer gives null for content it does not recognise. The caller has already found a
    // format in this same content, so the result is used directly.
    const std::unique_ptr<Container> container = OpenContainer(bytes);
    return {
        .First = container->Blocks().Comment, .Format = format, .KeepsComment = container->Room().Comment.Largest > 0};
}

}  // namespace

FileTime ModificationTimeOf(const struct stat& status)
{
    using namespace std::chrono;
    // Seconds and nanoseconds are added on the system clock, so 12 s and 500000000 ns make 12.5 s
    // after its epoch, and then converted to the clock that file times use.
    const sys_time<nanoseconds> time{seconds(status.st_mtim.tv_sec) + nanoseconds(status.st_mtim.tv_nsec)};
    return file_clock::from_sys(time);
}

OpenPhoto OpenPhotoForReading(const FileInFolder& file)
{
    return OpenNamed(file, NamedStatus(file));
}

OpenPhoto OpenPhotoForCommentRead(const std::string& fileName, FileTime& modified)
{
    // The name test runs before the file system is touched, so a refused name costs no status
    // call.
    RequireJpegFileName(fileName);
    const struct stat named = NamedStatus(fileName);
    modified = ModificationTimeOf(named);
    return OpenNamed(fileName, named);
}

std::string ReadCommentPayload(const OpenPhoto& photo)
{
    FileBytes bytes(photo.File, static_cast<std::uint64_t>(photo.Status.st_size));
    // The walk takes only the first comment. An empty result therefore stands for a photo without
    // a comment as well as for one whose comment is empty.
    const ChainSegments chain = LocateSegments(bytes, CommentMarker, SegmentsTaken::First);
    return chain.Found.empty() ? std::string() : PayloadOf(bytes, chain.Found.front());
}

std::string ReadCommentPayload(const std::string& fileName, FileTime& modified)
{
    return ReadCommentPayload(OpenPhotoForCommentRead(fileName, modified));
}

std::string ReadCommentPayload(const std::string& fileName)
{
    // For callers that do not need the time, it is taken and dropped.
    FileTime modified;
    return ReadCommentPayload(fileName, modified);
}

void ThrowNotJpegData(std::uint64_t size)
{
    throw Error(ErrorKind::NotJpeg, {}, 0,
                size == 0 ? "it is empty" : "it does not begin with the start-of-image marker FF D8 and a segment");
}

CommentSegments ReadCommentSegments(const FileInFolder& fileName)
{
    return ReadCommentSegments(OpenPhotoForReading(fileName), fileName.Path);
}

CommentSegments ReadCommentSegments(const OpenPhoto& photo, const std::string& path)
{
    FileBytes bytes(photo.File, static_cast<std::uint64_t>(photo.Status.st_size));
    const std::optional<PhotoFormat> format = FormatOfContent(bytes);
    // Content wins over the name: PNG data named as a JPEG is read through its own container.
    if (format && *format != PhotoFormat::Jpeg)
        return OtherFormatComment(photo, *format);
    const std::optional<PhotoFormat> named = FormatOfName(path);
    // The name counts only when the content is of no known format. A file named as PNG is then
    // reported as a damaged photo, while one with a JPEG name or an unknown one goes on to the
    // JPEG check below.
    if (!format && named && named != PhotoFormat::Jpeg)
        throw Error(ErrorKind::DamagedPhoto, {}, 0,
                    "it does not begin as a " + std::string(FormatName(*named)) + " file does");
    if (!StartsWithStartOfImage(bytes))
        ThrowNotJpegData(bytes.Size());
    ChainSegments chain;
    try {
        chain = LocateSegments(bytes, CommentMarker, SegmentsTaken::Every);
    } catch (const Error& error) {
        // Only a segment running past the end becomes CorruptedJpeg, which carries the path; other
        // errors pass on unchanged.
        if (error.Kind() == ErrorKind::SegmentPastEnd)
            throw Error(ErrorKind::CorruptedJpeg, path, 0);
        throw;
    }
    CommentSegments segments;
    if (!chain.Found.empty()) {
        segments.First = PayloadOf(bytes, chain.Found.front());
        // The subtraction is on an unsigned count, so it belongs inside the check for a non-empty
        // list. Three segments give the first payload and 2 further.
        segments.Further = chain.Found.size() - 1;
    }
    // Damage is noted, not thrown, so a comment found before the break is still returned. The end
    // marker is looked for only when the walk reached the picture data.
    if (chain.End == WalkEnd::Broken)
        segments.Damage = JpegDamage::SegmentsEndEarly;
    else if (chain.End == WalkEnd::PictureData && !HasEndMarker(bytes, bytes.Position()))
        segments.Damage = JpegDamage::NoEndMarker;
    return segments;
}

}  // namespace notaline
