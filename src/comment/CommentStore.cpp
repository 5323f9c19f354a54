// SPDX-License-Identifier: MIT
#include "comment/CommentStore.h"

#include "platform/AsciiCase.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"
#include "platform/GroupFolders.h"
#include "platform/StagedReplacement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace notaline {
namespace {

// Markers by their second byte; every marker is FF followed by one of these.
constexpr int MarkerPrefix = 0xFF;
constexpr int Temporary = 0x01;     // TEM, no length field
constexpr int FirstRestart = 0xD0;  // RST0..RST7, no length field
constexpr int LastRestart = 0xD7;
constexpr int StartOfImage = 0xD8;
constexpr int EndOfImage = 0xD9;
constexpr int StartOfScan = 0xDA;
constexpr int Comment = 0xFE;

constexpr std::string_view StartOfImageBytes = "\xFF\xD8";

// The names a JPEG goes by, lower case, with their dot.
constexpr std::string_view JpegExtensions[] = {".jpg", ".jpeg", ".jpe", ".jfif"};

std::string_view ThisFileName()
{
    const std::string_view path = __FILE__;
    return path.substr(path.rfind('/') + 1);
}

// The name failure names the source file and the line of the check, the way
// a failed assertion does.
[[noreturn]] void ThrowNotJpegName(int line)
{
    throw Error(ErrorKind::NotJpegName, {}, 0, std::string(ThisFileName()) + ", line " + std::to_string(line));
}

// Inserting a segment into data that is no JPEG would damage it.
Error NotJpegData(std::uint64_t size)
{
    return Error(ErrorKind::NotJpeg, {}, 0,
                 size == 0 ? "it is empty" : "it does not begin with the start-of-image marker FF D8 and a segment");
}

// A comment segment whose length reaches past the end of the file. The
// window says "Stream read error" here, as it always has; the command line
// names the fault.
Error SegmentPastEnd()
{
    return Error(ErrorKind::SegmentPastEnd, {}, 0);
}

// The bytes of an open file seen at the size it had when it was opened, read
// a small block at a time: the chain walk reads a few bytes of each segment
// and skips the rest, so neither a read nor a rewrite holds the picture data
// in memory. A read that fails is a "Stream read error", never an early end.
class FileBytes {
public:
    FileBytes(const FileDescriptor& file, std::uint64_t size) : file_(file), size_(size) {}

    std::uint64_t Size() const { return size_; }
    std::uint64_t Position() const { return position_; }
    // Where the next byte is taken; past the end, there is none.
    void Seek(std::uint64_t position) { position_ = position; }
    void Skip(std::uint64_t count) { position_ += count; }

    // The next byte, or -1 at the end.
    int Get()
    {
        if (position_ >= size_)
            return -1;
        if (position_ < blockStart_ || position_ >= blockStart_ + blockLength_)
            Fill();
        return static_cast<unsigned char>(block_[position_++ - blockStart_]);
    }

    // The next `count` bytes; a "Stream read error" when the data ends first.
    std::string Read(std::size_t count)
    {
        if (count > size_ - std::min(position_, size_))
            throw StreamReadError();
        // Most comments lie in the block the segment walk has read already.
        if (position_ >= blockStart_ && position_ + count <= blockStart_ + blockLength_) {
            const char* start = block_ + (position_ - blockStart_);
            position_ += count;
            return std::string(start, count);
        }
        std::string bytes(count, '\0');
        if (file_.ReadAt(bytes, position_) != count)
            throw StreamReadError();
        position_ += count;
        return bytes;
    }

private:
    void Fill()
    {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block_, size_ - position_));
        blockLength_ = file_.ReadAt({block_, wanted}, position_);
        blockStart_ = position_;
        if (blockLength_ == 0)  // the file shrank since it was opened
            throw StreamReadError();
    }

    const FileDescriptor& file_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t blockStart_ = 0;  // the file offset of the block's first byte
    std::size_t blockLength_ = 0;
    char block_[4096];
};

// A length field: two bytes, high byte first. False when the data ends first.
bool ReadLength(FileBytes& bytes, unsigned& length)
{
    const int high = bytes.Get();
    const int low = bytes.Get();
    if (low < 0)
        return false;
    length = static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low);
    return true;
}

// A JPEG begins with its start-of-image marker and the marker of the
// segment after it: FF D8 FF. Two bytes alone are too weak a sign to
// rewrite a file on.
bool StartsWithStartOfImage(FileBytes& bytes)
{
    bytes.Seek(0);
    const bool jpeg = bytes.Get() == MarkerPrefix && bytes.Get() == StartOfImage && bytes.Get() == MarkerPrefix;
    bytes.Seek(StartOfImageBytes.size());  // the segment chain begins after the marker
    return jpeg;
}

bool IsStandalone(int marker)
{
    return marker == Temporary || (marker >= FirstRestart && marker <= LastRestart);
}

// Where a walk along the segment chain stopped.
enum class WalkEnd {
    Comment,      // just after the marker of a comment segment
    PictureData,  // at the start of scan, as a whole picture's chain ends
    EndOfImage,   // at the end marker: a file of tables alone, and no picture, ends so
    Broken,       // at something that is not a well-formed segment, or the end of the file
};

// Follows the segment chain from the current position, marker by marker and
// length by length, the way a decoder reads the markers ahead of the picture
// data. Stops just after the marker of the first comment segment. Anything
// that is not a well-formed segment ends the walk: a comment is never taken
// on a guess, so a rewrite never cuts a hole into the file.
WalkEnd WalkToComment(FileBytes& bytes)
{
    for (;;) {
        if (bytes.Get() != MarkerPrefix)
            return WalkEnd::Broken;
        int marker = bytes.Get();
        while (marker == MarkerPrefix)  // fill bytes may pad any marker
            marker = bytes.Get();
        if (IsStandalone(marker))
            continue;
        if (marker == StartOfScan)
            return WalkEnd::PictureData;
        if (marker == EndOfImage)
            return WalkEnd::EndOfImage;
        if (marker < 0 || marker == 0x00 || marker == StartOfImage)
            return WalkEnd::Broken;

        const std::uint64_t afterMarker = bytes.Position();
        unsigned length = 0;
        if (!ReadLength(bytes, length) || length < 2)  // the field counts its own two bytes
            return WalkEnd::Broken;
        if (marker == Comment) {
            bytes.Seek(afterMarker);
            return WalkEnd::Comment;
        }
        bytes.Skip(length - 2);
    }
}

// Where a comment segment lies in the data, [begin, end): from its marker to
// the end of its payload.
struct SegmentRange {
    std::uint64_t begin;
    std::uint64_t end;
};

// The comment segment whose marker the walk has just passed.
SegmentRange CommentHere(FileBytes& bytes)
{
    const std::uint64_t afterMarker = bytes.Position();
    unsigned length = 0;
    if (!ReadLength(bytes, length))  // the walk has checked it
        throw StreamReadError();
    const std::uint64_t end = afterMarker + length;
    if (end > bytes.Size())
        throw SegmentPastEnd();
    return SegmentRange{afterMarker - 2, end};
}

// Where the first comment segment lies; nothing when the data holds no
// comment. Data that does not begin with FF D8 has no segment chain to
// follow. A segment that runs past the end of the data is a "Stream read
// error".
std::optional<SegmentRange> LocateComment(FileBytes& bytes)
{
    if (!StartsWithStartOfImage(bytes) || WalkToComment(bytes) != WalkEnd::Comment)
        return std::nullopt;
    return CommentHere(bytes);
}

// The comment segments on the chain, in file order, and where the walk along
// it stopped.
struct ChainComments {
    std::vector<SegmentRange> found;
    WalkEnd end = WalkEnd::Broken;
};

// The comment segments a rewrite takes out: the first alone, or every one on
// the chain, which is then walked to its end.
ChainComments LocateComments(FileBytes& bytes, CommentsReplaced replaced)
{
    ChainComments chain;
    if (!StartsWithStartOfImage(bytes))
        return chain;
    while ((chain.end = WalkToComment(bytes)) == WalkEnd::Comment) {
        chain.found.push_back(CommentHere(bytes));
        if (replaced == CommentsReplaced::First)
            break;
        bytes.Seek(chain.found.back().end);
    }
    return chain;
}

// How many bytes at the end of a file are searched for its end-of-image
// marker: a cut file has none, while many whole ones carry a little padding
// or a small trailer behind it.
constexpr std::uint64_t EndMarkerSearch = 4096;

// Whether the end-of-image marker lies among the last bytes of the picture
// data, which begins at `pictureData`. Inside the picture data, FF is always
// followed by 00 or a restart marker, so FF D9 there is the end.
bool HasEndMarker(FileBytes& bytes, std::uint64_t pictureData)
{
    const std::uint64_t size = bytes.Size();
    bytes.Seek(std::max(pictureData, size - std::min(size, EndMarkerSearch)));
    for (int previous = -1, current; (current = bytes.Get()) >= 0; previous = current) {
        if (previous == MarkerPrefix && current == EndOfImage)
            return true;
    }
    return false;
}

// The payload of a comment segment.
std::string PayloadOf(FileBytes& bytes, const SegmentRange& comment)
{
    bytes.Seek(comment.begin + 4);
    return bytes.Read(comment.end - comment.begin - 4);
}

// The comment's payload; empty when the data holds no comment.
std::string ReadPayload(FileBytes& bytes)
{
    const std::optional<SegmentRange> comment = LocateComment(bytes);
    return comment ? PayloadOf(bytes, *comment) : std::string();
}

// A folder or a device under the name is an open failure too: it must not
// read as a file without a comment, nor leave the program waiting on a pipe.
void RequireRegularFile(const std::string& fileName, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        throw CannotOpenFile(fileName, EISDIR);
    // EINVAL, which the system gives for such a file, tells the user nothing.
    if (!S_ISREG(status.st_mode))
        throw CannotOpenFile(fileName, "Not a regular file (a pipe, a device or a socket)", EINVAL);
}

// The status of the file under the name, before it is opened.
// A file in a folder held open is looked at and opened through that folder,
// and a link under its name is not followed.
struct stat NamedStatus(const FileInFolder& file)
{
    const std::optional<struct stat> named = StatusOf(file);
    if (!named)
        throw CannotOpenFile(file.Path, errno);
    return *named;
}

// Opens the existing file whose status under the name is `named`, with its
// status as of the open. All of its content that a read or a rewrite uses is
// read through this one descriptor, so that a file replaced by another one
// meanwhile cannot mix into it.
FileDescriptor OpenForReading(const FileInFolder& file, const struct stat& named, struct stat& status)
{
    RequireRegularFile(file.Path, named);
    // Not blocking: should a pipe take the file's name after the check, the
    // open returns at once and the check below refuses it.
    FileDescriptor opened = OpenForReading(file, FileDescriptor::Waiting::NonBlocking);
    if (!opened.valid() || !opened.Status(status))
        throw CannotOpenFile(file.Path, errno);
    RequireRegularFile(file.Path, status);
    return opened;
}

// The first steps of every read: the name test, the capture of the file's
// date, and the open. The date comes from the status that the open checks
// anyway, so it is captured, as ever, before the open, also when the open
// then fails.
FileDescriptor OpenForCommentRead(const std::string& fileName, FileTime& lastReadTime, struct stat& status)
{
    RequireJpegFileName(fileName);
    const struct stat named = NamedStatus(fileName);
    lastReadTime = ModificationTimeOf(named);
    return OpenForReading(fileName, named, status);
}

// The file a rewrite copies from, with every check made that needs no
// write: everything that can fail is checked before anything is written.
struct RewriteSource {
    FileDescriptor File;
    struct stat Status {};
    std::vector<SegmentRange> Old;  // the comment segments the rewrite takes out
};

// Does `read` on the file `source` opened for a rewrite. A read that ends
// before the size the file had at its open finds a file that is not what its
// size said: another program is changing it (an append on its way through
// FUSE shows in the size before its bytes can be read), and the save says
// so. So does a failed read of a file whose size or change time has moved.
// A segment that runs past the end is the data's own fault.
template <typename Read>
void ReadUnlessChanged(const FileInFolder& fileName, const RewriteSource& source, Read read)
{
    try {
        read();
    } catch (const Error& error) {
        if (error.Kind() != ErrorKind::ReadFailed)
            throw;
        const bool endedEarly = error.Code() == 0;  // a failed read carries the system's reason
        struct stat now {};
        if (endedEarly
            || (source.File.Status(now) && (now.st_size != source.Status.st_size || !SameVersion(now, source.Status))))
            throw ChangedDuringSaveError(fileName.Path);
        throw;
    }
}

RewriteSource OpenForRewrite(const FileInFolder& fileName, std::string_view payload, CommentsReplaced replaced)
{
    // Every byte of the payload is stored, NUL included: a comment segment
    // holds any bytes, and a comment read and written back must not lose
    // its tail.
    RequireJpegFileName(fileName.Path);
    RequireCommentFits(payload);
    RewriteSource source;
    source.File = OpenForReading(fileName, NamedStatus(fileName), source.Status);
    const auto size = static_cast<std::uint64_t>(source.Status.st_size);
    if (size < StartOfImageBytes.size())
        throw StreamReadError();
    ReadUnlessChanged(fileName, source, [&] {
        FileBytes bytes(source.File, size);
        if (!StartsWithStartOfImage(bytes))
            throw NotJpegData(size);
        source.Old = LocateComments(bytes, replaced).found;
    });
    return source;
}

}  // namespace

bool IsJpegFileName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;  // no extension, or the last "." lies in a folder's name
    const std::string_view extension = name.substr(dot);
    return std::ranges::any_of(JpegExtensions,
                               [extension](std::string_view jpeg) { return EqualIgnoringAsciiCase(extension, jpeg); });
}

void RequireJpegFileName(const std::string& fileName)
{
    if (!IsJpegFileName(fileName))
        ThrowNotJpegName(__LINE__);
}

void RequireCommentFits(std::string_view payload)
{
    if (payload.size() > MaxCommentPayload)
        throw Error(ErrorKind::CommentTooLong, {}, 0);
}

FileTime ModificationTimeOf(const struct stat& status)
{
    using namespace std::chrono;
    const sys_time<nanoseconds> time{seconds(status.st_mtim.tv_sec) + nanoseconds(status.st_mtim.tv_nsec)};
    return file_clock::from_sys(time);
}

std::string CommentStore::ReadCommentPayload(const std::string& fileName)
{
    struct stat status {};
    const FileDescriptor file = OpenForCommentRead(fileName, LastReadModificationTime, status);
    FileBytes bytes(file, static_cast<std::uint64_t>(status.st_size));
    return ReadPayload(bytes);
}

void CommentStore::ReadComment(const std::string& fileName, CommentLines& lines)
{
    struct stat status {};
    const FileDescriptor file = OpenForCommentRead(fileName, LastReadModificationTime, status);
    lines.Clear();
    FileBytes bytes(file, static_cast<std::uint64_t>(status.st_size));
    const std::string payload = ReadPayload(bytes);
    if (!payload.empty())
        lines.LoadFromPayload(payload);
}

StagedReplacement CommentStore::StageComment(const FileInFolder& fileName, std::string_view payload,
                                             GroupFolders& folders, CommentsReplaced replaced, const MoreEdits& more)
{
    RewriteSource source = OpenForRewrite(fileName, payload, replaced);
    const auto size = static_cast<std::uint64_t>(source.Status.st_size);
    // The other edits are planned, and may refuse, before anything is
    // written; with the old comment segments taken out they make one list in
    // file order, an insertion ahead of a range that begins where it goes.
    std::vector<SegmentEdit> edits = more ? more(source.File, size) : std::vector<SegmentEdit>{};
    for (const SegmentRange& segment : source.Old)
        edits.push_back({segment.begin, segment.end, {}});
    std::stable_sort(edits.begin(), edits.end(), [](const SegmentEdit& a, const SegmentEdit& b) {
        return a.Begin < b.Begin || (a.Begin == b.Begin && a.End < b.End);
    });
    // The new segment goes directly after the start-of-image marker; an empty
    // text writes none, which removes the comment. The rest of the file
    // follows without the old segments, with the other edits made.
    std::string head(StartOfImageBytes);
    if (!payload.empty()) {
        const std::size_t length = payload.size() + 2;
        head += {'\xFF', static_cast<char>(Comment), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
        head += payload;
    }
    StagedReplacement staged(fileName, source.Status, folders);
    staged.Write(head);
    ReadUnlessChanged(fileName, source, [&] {
        std::uint64_t kept = 2;
        for (const SegmentEdit& edit : edits) {
            staged.CopyFrom(source.File, kept, edit.Begin - kept);
            staged.Write(edit.Inserted);
            kept = edit.End;
        }
        staged.CopyFrom(source.File, kept, size - kept);
    });
    staged.GuardAgainstWriters(std::move(source.File));
    return staged;
}

void CommentStore::CheckRewrite(const FileInFolder& fileName, std::string_view payload, CommentsReplaced replaced,
                                const MoreEdits& more)
{
    const RewriteSource source = OpenForRewrite(fileName, payload, replaced);
    if (more)
        (void)more(source.File, static_cast<std::uint64_t>(source.Status.st_size));
    // The new file is made and given the old one's owner and attributes,
    // as a save does, and dropped before any content goes into it: every
    // refusal of the folder, the permission rule or the owner comes as the
    // save would meet it.
    GroupFolders folders;
    const StagedReplacement dropped(fileName, source.Status, folders);
}

CommentSegments CommentStore::ReadCommentSegments(const FileInFolder& fileName)
{
    struct stat status {};
    const FileDescriptor file = OpenForReading(fileName, NamedStatus(fileName), status);
    FileBytes bytes(file, static_cast<std::uint64_t>(status.st_size));
    if (!StartsWithStartOfImage(bytes))
        throw NotJpegData(bytes.Size());
    ChainComments chain;
    try {
        chain = LocateComments(bytes, CommentsReplaced::Every);
    } catch (const Error& error) {
        if (error.Kind() == ErrorKind::SegmentPastEnd)
            throw Error(ErrorKind::CorruptedJpeg, fileName.Path, 0);
        throw;
    }
    CommentSegments segments;
    if (!chain.found.empty()) {
        segments.First = PayloadOf(bytes, chain.found.front());
        segments.Further = chain.found.size() - 1;
    }
    if (chain.end == WalkEnd::Broken)
        segments.Damage = JpegDamage::SegmentsEndEarly;
    else if (chain.end == WalkEnd::PictureData && !HasEndMarker(bytes, bytes.Position()))
        segments.Damage = JpegDamage::NoEndMarker;
    return segments;
}

}  // namespace notaline
