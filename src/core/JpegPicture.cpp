#include "core/JpegPicture.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/JpegDecompress.h"
#include "platform/Error.h"

namespace notaline {
namespace {

// Larger bitmaps are refused rather than tried: the address space might hold
// them, but the machine would swap itself to a standstill drawing them.
constexpr std::size_t MaxBitmapBytes = std::size_t{1} << 30;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            throw CannotOpenFile(path, errno);
    }
    // Closing a file that was only read loses nothing, whatever close says.
    ~ReadOnlyFile() { (void)::close(fd_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    const ReadOnlyFile file(path);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        throw CannotOpenFile(path, errno);
    if (S_ISDIR(info.st_mode))
        throw CannotOpenFile(path, EISDIR);

    // Sized from fstat with one spare byte to see the end in one pass; a file
    // that grows meanwhile is still read to its end.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t count = ::read(file.fd(), bytes.data() + used, bytes.size() - used);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw StreamReadError();
        if (count == 0)
            break;
        used += static_cast<std::size_t>(count);
    }
    bytes.resize(used);
    return bytes;
}

Error JpegError(int code)
{
    return Error("JPEG error #" + std::to_string(code));
}

}  // namespace

JpegPicture JpegPicture::Load(const std::string& path)
{
    JpegPicture picture;
    picture.bytes_ = ReadWholeFile(path);
    if (picture.bytes_.empty())
        return picture;
    JpegSize size;
    if (const int code = ReadJpegHeader(picture.bytes_.data(), picture.bytes_.size(), size))
        throw JpegError(code);
    // libjpeg holds both below 65,536, so they fit an int.
    picture.headerWidth_ = static_cast<int>(size.Width);
    picture.headerHeight_ = static_cast<int>(size.Height);
    return picture;
}

int JpegPicture::Width() const
{
    return decoded_ ? bitmapWidth_ : headerWidth_;
}

int JpegPicture::Height() const
{
    return decoded_ ? bitmapHeight_ : headerHeight_;
}

void JpegPicture::Decode()
{
    if (decoded_)
        return;
    decoded_ = true;
    RgbBitmap bitmap;
    const int code = DecodeJpegRgb(bytes_.data(), bytes_.size(), MaxBitmapBytes, bitmap);
    pixels_ = std::move(bitmap.Pixels);
    bitmapWidth_ = static_cast<int>(bitmap.Width);
    bitmapHeight_ = static_cast<int>(bitmap.Height);
    if (code != 0)
        throw JpegError(code);
    if (bitmap.Refused)
        throw Error("Not enough memory to show a picture of " + std::to_string(headerWidth_) + " x "
                    + std::to_string(headerHeight_) + " pixels");
}

}  // namespace notaline
