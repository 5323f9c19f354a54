#include "complib/JPEG_Utils.h"

#include "core/Error.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <streambuf>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace notaline {
namespace {

// Markers by their second byte; every marker is FF followed by one of these.
constexpr int MarkerPrefix = 0xFF;
constexpr int Temporary = 0x01;      // TEM, no length field
constexpr int FirstRestart = 0xD0;   // RST0..RST7, no length field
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
    if (!IsJpegFileName(fileName)) ThrowNotJpegName(__LINE__);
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
        if (marker == std::char_traits<char>::eof() || marker == 0x00 || marker == StartOfImage
            || marker == EndOfImage || marker == StartOfScan)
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

// The comment's payload; empty when the data holds no comment. A payload
// that runs past the end of the data is a "Stream read error".
std::string ReadPayload(std::istream& stream)
{
    if (!FindCommentMarker(stream))
        return {};
    unsigned length = 0;
    if (!ReadLength(stream, length))  // the walk has seen it; only a file cut meanwhile ends here
        throw StreamReadError();
    std::string payload(length - 2, '\0');
    stream.read(payload.data(), static_cast<std::streamsize>(payload.size()));
    if (static_cast<std::size_t>(stream.gcount()) != payload.size())
        throw StreamReadError();
    return payload;
}

// Bytes in memory as a read-only, seekable stream buffer, so that the rewrite
// walks its copy of the file with the same code as the read walks the file.
class MemoryStreamBuf : public std::streambuf {
public:
    explicit MemoryStreamBuf(std::string_view bytes)
    {
        // The buffer has no put area, so nothing ever writes through this pointer.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode which) override
    {
        const off_type base = direction == std::ios::beg ? 0
                              : direction == std::ios::cur ? gptr() - eback()
                                                           : egptr() - eback();
        return seekpos(pos_type(base + offset), which);
    }

    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        const off_type offset = position;
        if (!(which & std::ios::in) || offset < 0 || offset > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + offset, egptr());
        return position;
    }
};

// Where the old comment segment lies in the file's bytes, [begin, end); an
// empty range at offset 2 when there is none.
struct SegmentRange {
    std::size_t begin;
    std::size_t end;
};

SegmentRange LocateComment(std::string_view file)
{
    MemoryStreamBuf buffer(file);
    std::istream stream(&buffer);
    if (!FindCommentMarker(stream))
        return {2, 2};
    const auto afterMarker = static_cast<std::size_t>(stream.tellg());
    unsigned length = 0;
    if (!ReadLength(stream, length))  // the walk has checked it
        throw StreamReadError();
    const std::size_t end = afterMarker + length;
    if (end > file.size())
        throw StreamReadError();
    return {afterMarker - 2, end};
}

// Opens an existing file for reading. A folder or a device under the name is
// an open failure too: it must not read as a file without a comment, nor
// leave the program waiting on a pipe.
std::ifstream OpenForReading(const std::string& fileName)
{
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0)
        throw CannotOpenFile(fileName, errno);
    if (!S_ISREG(status.st_mode))
        throw CannotOpenFile(fileName, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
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

std::string ReadWholeFile(const std::string& fileName)
{
    std::ifstream stream = OpenForReading(fileName);
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0)
        throw StreamReadError();
    stream.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    stream.read(bytes.data(), size);
    if (stream.gcount() != size)  // the file shrank while it was read
        throw StreamReadError();
    return bytes;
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

int SetFileCreationTime(const std::string& fileName, FileTime time)
{
    std::error_code error;
    std::filesystem::last_write_time(fileName, time, error);
    return error.value();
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

void JPEG_Utils::WriteComment(const std::string& fileName, std::string_view text, bool keepDate)
{
    // Everything that can fail is checked before the file is touched.
    RequireJpegFileName(fileName);
    const std::string_view payload = text.substr(0, text.find('\0'));
    if (payload.size() > MaxCommentPayload)
        throw CommentTooLong();
    const std::string file = ReadWholeFile(fileName);
    if (file.size() < StartOfImageBytes.size())
        throw StreamReadError();
    if (!file.starts_with(StartOfImageBytes))
        throw NotJpegData();
    const SegmentRange old = LocateComment(file);

    // The new segment goes directly after the start-of-image marker; an empty
    // text writes none, which removes the comment.
    const std::size_t length = payload.size() + 2;
    const char header[] = {'\xFF', static_cast<char>(Comment), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    const std::string_view content = file;
    std::vector<std::string_view> pieces{content.substr(0, 2)};
    if (!payload.empty()) {
        pieces.emplace_back(header, sizeof header);
        pieces.push_back(payload);
    }
    pieces.push_back(content.substr(2, old.begin - 2));
    pieces.push_back(content.substr(old.end));
    ReplaceFile(fileName, pieces);

    // The comment is saved at this point; a date that cannot be put back
    // (a file system without settable times) is no reason to report failure.
    if (keepDate && SetFileCreationTime(fileName, LastReadCreationTime) != 0) {
    }
}

}  // namespace notaline
