#include "complib/JPEG_Utils.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string_view ThisFileName()
{
    const std::string_view path = __FILE__;
    return path.substr(path.rfind('/') + 1);
}

// The name failure names the source file and the line of the check, the way
// a failed assertion does.
[[noreturn]] void ThrowNotJpegName(int line)
{
    char message[128];
    std::snprintf(message, sizeof message, "%s (%.*s, line %d)", "File is not a JPEG",
                  static_cast<int>(ThisFileName().size()), ThisFileName().data(), line);
    throw Error(message);
}

void RequireJpegFileName(const std::string& fileName)
{
    if (!IsJpegFileName(fileName))
        ThrowNotJpegName(__LINE__);
}

// Inserting a segment into data that is no JPEG would damage it.
Error NotJpegData()
{
    return Error("File is not a JPEG: it does not begin with the start-of-image marker FF D8");
}

Error CommentTooLong()
{
    return Error("Comment too long: a JPEG comment holds at most 65,533 bytes");
}

// A length field: two bytes, high byte first. False when the data ends first.
bool ReadLength(std::istream& stream, unsigned& length)
{
    const int high = stream.get();
    const int low = stream.get();
    if (low == std::char_traits<char>::eof())
        return false;
    length = static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low);
    return true;
}

bool StartsWithStartOfImage(std::istream& stream)
{
    stream.seekg(0);
    return stream.get() == MarkerPrefix && stream.get() == StartOfImage;
}

bool IsStandalone(int marker)
{
    return marker == Temporary || (marker >= FirstRestart && marker <= LastRestart);
}

// Follows the segment chain from the current position, marker by marker and
// length by length, the way a decoder reads the markers ahead of the picture
// data. Stops just after the marker of the first comment segment, answering
// true. Anything that is not a well-formed segment ends the walk: a comment
// is never taken on a guess, so a rewrite never cuts a hole into the file.
bool WalkToComment(std::istream& stream)
{
    for (;;) {
        if (stream.get() != MarkerPrefix)
            return false;
        int marker = stream.get();
        while (marker == MarkerPrefix)  // fill bytes may pad any marker
            marker = stream.get();
        if (IsStandalone(marker))
            continue;
        if (marker == std::char_traits<char>::eof() || marker == 0x00 || marker == StartOfImage || marker == EndOfImage
            || marker == StartOfScan)
            return false;

        const auto afterMarker = stream.tellg();
        unsigned length = 0;
        if (!ReadLength(stream, length) || length < 2)  // the field counts its own two bytes
            return false;
        if (marker == Comment) {
            stream.seekg(afterMarker);
            return true;
        }
        stream.seekg(length - 2, std::ios::cur);
    }
}

// The payload of the comment segment whose marker the stream has just
// passed. A payload that runs past the end of the data is a "Stream read error".
std::string ReadSegmentPayload(std::istream& stream)
{
    unsigned length = 0;
    if (!ReadLength(stream, length))  // the walk has seen it; only a file cut meanwhile ends here
        throw StreamReadError();
    std::string payload(length - 2, '\0');
    stream.read(payload.data(), static_cast<std::streamsize>(payload.size()));
    if (static_cast<std::size_t>(stream.gcount()) != payload.size())
        throw StreamReadError();
    return payload;
}

// The comment's payload; empty when the data holds no comment.
std::string ReadPayload(std::istream& stream)
{
    if (!FindCommentMarker(stream))
        return {};
    return ReadSegmentPayload(stream);
}

// An open file as a read-only, seekable stream buffer that reads a small
// block at a time: the chain walk reads a few bytes of each segment and
// skips the rest, so a rewrite never holds the picture data in memory. The
// file is seen at the size it had when it was opened.
class DescriptorStreamBuf : public std::streambuf {
public:
    DescriptorStreamBuf(int fd, std::uint64_t size) : fd_(fd), size_(size) { setg(block_, block_, block_); }

    // True when a read failed, so that the end the walk saw was not the file's.
    bool Failed() const { return failed_; }

protected:
    int_type underflow() override
    {
        // The next block follows the one that has been read.
        const std::uint64_t position = blockStart_ + static_cast<std::uint64_t>(egptr() - eback());
        if (position >= size_)
            return traits_type::eof();
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block_, size_ - position));
        ssize_t got = 0;
        do
            got = ::pread(fd_, block_, wanted, static_cast<off_t>(position));
        while (got < 0 && errno == EINTR);
        if (got < 0)
            failed_ = true;
        if (got <= 0)
            return traits_type::eof();
        blockStart_ = position;
        setg(block_, block_, block_ + got);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override
    {
        const auto current = static_cast<off_type>(blockStart_) + (gptr() - eback());
        const off_type base = direction == std::ios::beg   ? 0
                              : direction == std::ios::cur ? current
                                                           : static_cast<off_type>(size_);
        return seekpos(pos_type(base + offset), which);
    }

    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        const off_type offset = position;
        if (!(which & std::ios::in) || offset < 0 || static_cast<std::uint64_t>(offset) > size_)
            return pos_type(off_type(-1));
        const auto target = static_cast<std::uint64_t>(offset);
        if (target >= blockStart_ && target <= blockStart_ + static_cast<std::uint64_t>(egptr() - eback())) {
            setg(eback(), eback() + (target - blockStart_), egptr());
        } else {
            // An empty block at the target: the next read starts there.
            blockStart_ = target;
            setg(block_, block_, block_);
        }
        return position;
    }

private:
    int fd_;
    std::uint64_t size_;
    std::uint64_t blockStart_ = 0;  // the file offset of the block's first byte
    char block_[4096];
    bool failed_ = false;
};

// Where the old comment segment lies in the file, [begin, end); an empty
// range at offset 2 when there is none.
struct SegmentRange {
    std::uint64_t begin;
    std::uint64_t end;
};

// The comment segments to take out, in file order: the first alone, or
// every one on the chain.
std::vector<SegmentRange> LocateComments(std::istream& stream, std::uint64_t fileSize, CommentsReplaced replaced)
{
    std::vector<SegmentRange> found;
    bool onComment = FindCommentMarker(stream);
    while (onComment) {
        const auto afterMarker = static_cast<std::uint64_t>(stream.tellg());
        unsigned length = 0;
        if (!ReadLength(stream, length))  // the walk has checked it
            throw StreamReadError();
        const std::uint64_t end = afterMarker + length;
        if (end > fileSize)
            throw StreamReadError();
        found.push_back({afterMarker - 2, end});
        if (replaced == CommentsReplaced::First)
            break;
        stream.seekg(static_cast<std::streamoff>(end));
        onComment = WalkToComment(stream);
    }
    return found;
}

// A folder or a device under the name is an open failure too: it must not
// read as a file without a comment, nor leave the program waiting on a pipe.
void RequireRegularFile(const std::string& fileName, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        throw CannotOpenFile(fileName, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
}

struct stat StatusOf(const std::string& fileName)
{
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0)
        throw CannotOpenFile(fileName, errno);
    return status;
}

// Opens an existing file for reading.
std::ifstream OpenForReading(const std::string& fileName)
{
    RequireRegularFile(fileName, StatusOf(fileName));
    errno = 0;
    std::ifstream stream(fileName, std::ios::binary);
    if (!stream)
        throw CannotOpenFile(fileName, errno != 0 ? errno : EIO);
    return stream;
}

// The first steps of every read: the name test, the capture of the file's
// date, and the open.
std::ifstream OpenForCommentRead(const std::string& fileName, FileTime& lastReadTime)
{
    RequireJpegFileName(fileName);
    GetFileCreationTime(fileName, lastReadTime);
    return OpenForReading(fileName);
}

// Opens an existing file for a rewrite, with its status as of the open. All
// of its content that the rewrite uses is read through this one descriptor,
// so that a file replaced by another one meanwhile cannot mix into it.
FileDescriptor OpenForRewrite(const std::string& fileName, struct stat& status)
{
    RequireRegularFile(fileName, StatusOf(fileName));
    // Not blocking: should a pipe take the file's name after the check, the
    // open returns at once and the check below refuses it.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid() || ::fstat(file.get(), &status) != 0)
        throw CannotOpenFile(fileName, errno);
    RequireRegularFile(fileName, status);
    return file;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsJpegFileName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;  // no extension, or the last "." lies in a folder's name
    const std::string_view extension = name.substr(dot);
    constexpr std::string_view jpg = ".jpg";
    return std::equal(extension.begin(), extension.end(), jpg.begin(), jpg.end(),
                      [](char c, char wanted) { return AsciiLower(c) == wanted; });
}

bool FindCommentMarker(std::istream& stream)
{
    // Data that does not begin like a JPEG file has no segment chain to follow.
    const bool found = StartsWithStartOfImage(stream) && WalkToComment(stream);
    if (!found) {
        stream.clear();
        stream.seekg(2);
    }
    return found;
}

void GetFileCreationTime(const std::string& fileName, FileTime& time)
{
    std::error_code error;
    const FileTime found = std::filesystem::last_write_time(fileName, error);
    if (!error)
        time = found;
}

std::string JPEG_Utils::ReadCommentPayload(const std::string& fileName)
{
    std::ifstream stream = OpenForCommentRead(fileName, LastReadCreationTime);
    return ReadPayload(stream);
}

void JPEG_Utils::ReadComment(const std::string& fileName, CommentLines& lines)
{
    std::ifstream stream = OpenForCommentRead(fileName, LastReadCreationTime);
    lines.Clear();
    const std::string payload = ReadPayload(stream);
    if (!payload.empty())
        lines.LoadFromPayload(payload);
}

StagedReplacement JPEG_Utils::StageComment(const std::string& fileName, std::string_view text,
                                           CommentsReplaced replaced)
{
    // Everything that can fail is checked before anything is written.
    RequireJpegFileName(fileName);
    const std::string_view payload = text.substr(0, text.find('\0'));
    if (payload.size() > MaxCommentPayload)
        throw CommentTooLong();
    struct stat status {};
    const FileDescriptor source = OpenForRewrite(fileName, status);
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size < StartOfImageBytes.size())
        throw StreamReadError();
    DescriptorStreamBuf buffer(source.get(), size);
    std::istream stream(&buffer);
    if (!StartsWithStartOfImage(stream))
        throw buffer.Failed() ? StreamReadError() : NotJpegData();
    const std::vector<SegmentRange> old = LocateComments(stream, size, replaced);
    if (buffer.Failed())
        throw StreamReadError();

    // The new segment goes directly after the start-of-image marker; an empty
    // text writes none, which removes the comment. The rest of the file
    // follows without the old segments.
    std::string head(StartOfImageBytes);
    if (!payload.empty()) {
        const std::size_t length = payload.size() + 2;
        head += {'\xFF', static_cast<char>(Comment), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
        head += payload;
    }
    StagedReplacement staged(fileName, status);
    staged.Write(head);
    std::uint64_t kept = 2;
    for (const SegmentRange& segment : old) {
        staged.CopyFrom(source.get(), kept, segment.begin - kept);
        kept = segment.end;
    }
    staged.CopyFrom(source.get(), kept, size - kept);
    return staged;
}

CommentSegments JPEG_Utils::ReadCommentSegments(const std::string& fileName)
{
    RequireJpegFileName(fileName);
    // Read a block at a time through one descriptor: the walk's seeks stay
    // inside the block a small file is read in, so a whole collection is
    // read with a few system calls a file.
    struct stat status {};
    const FileDescriptor file = OpenForRewrite(fileName, status);
    DescriptorStreamBuf buffer(file.get(), static_cast<std::uint64_t>(status.st_size));
    std::istream stream(&buffer);
    if (!StartsWithStartOfImage(stream))
        throw buffer.Failed() ? StreamReadError() : NotJpegData();
    CommentSegments segments;
    if (FindCommentMarker(stream)) {
        segments.First = ReadSegmentPayload(stream);
        while (WalkToComment(stream)) {
            ++segments.Further;
            unsigned length = 0;
            (void)ReadLength(stream, length);  // the walk has checked it
            stream.seekg(length - 2, std::ios::cur);
        }
    }
    if (buffer.Failed())
        throw StreamReadError();
    return segments;
}

void JPEG_Utils::WriteComment(const std::string& fileName, std::string_view text, bool keepDate)
{
    StagedReplacement staged = StageComment(fileName, text);
    if (keepDate)
        staged.KeepModificationTime(LastReadCreationTime);
    CommitAlone(staged);
}

}  // namespace notaline
