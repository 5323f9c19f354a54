// SPDX-License-Identifier: MIT
#include "core/JpegPicture.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include <sys/stat.h>

#include "core/JpegDecompress.h"
#include "core/PictureGeometry.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

namespace notaline {
namespace {

// A picture whose bitmap would be larger is decoded reduced, and refused
// when even that is too large: the address space might hold such a bitmap,
// but the machine would swap itself to a standstill drawing it.
constexpr std::size_t MaxBitmapBytes = std::size_t{1} << 30;
// A thumbnail is at most 64 KiB of JPEG; one claiming more pixels than a
// stand-in could ever show is no thumbnail to decode.
constexpr std::size_t MaxThumbnailBytes = std::size_t{4} << 20;

std::string ReadPictureFile(const std::string& path)
{
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    if (!file.valid())
        throw CannotOpenFile(path, errno);
    struct stat status {};
    if (!file.Status(status))
        throw CannotOpenFile(path, errno);
    if (S_ISDIR(status.st_mode))
        throw CannotOpenFile(path, EISDIR);
    return file.ReadToEnd();
}

const unsigned char* Bytes(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

Error JpegError(int code)
{
    return Error("JPEG error #" + std::to_string(code));
}

}  // namespace

JpegPicture JpegPicture::Load(const std::string& path)
{
    JpegPicture picture;
    picture.bytes_ = ReadPictureFile(path);
    if (picture.bytes_.empty())
        return picture;
    JpegHeader header;
    if (const int code = ReadJpegHeader(Bytes(picture.bytes_), picture.bytes_.size(), header))
        throw JpegError(code);
    // libjpeg holds both below 65,536, so they fit an int.
    const bool swapped = SwapsSides(header.Orientation);
    picture.headerWidth_ = static_cast<int>(swapped ? header.Height : header.Width);
    picture.headerHeight_ = static_cast<int>(swapped ? header.Width : header.Height);
    picture.orientation_ = header.Orientation;
    picture.thumbnail_ = std::move(header.Thumbnail);
    return picture;
}

std::shared_ptr<const PictureStandIn> JpegPicture::DecodeThumbnail()
{
    const std::string thumbnail = std::exchange(thumbnail_, {});
    if (thumbnail.empty())
        return nullptr;
    // Stored as the picture is: the picture's turn sets it upright too.
    const DecodeRequest request{.MaxBitmapBytes = MaxThumbnailBytes, .Orientation = orientation_};
    auto standIn = std::make_shared<PictureStandIn>();
    if (DecodeJpegRgb(Bytes(thumbnail), thumbnail.size(), request, standIn->Bitmap) != 0 || standIn->Bitmap.Refused)
        return nullptr;
    standIn->FullWidth = headerWidth_;
    standIn->FullHeight = headerHeight_;
    return standIn;
}

int JpegPicture::Width() const
{
    return decoded_ ? bitmapWidth_ : headerWidth_;
}

int JpegPicture::Height() const
{
    return decoded_ ? bitmapHeight_ : headerHeight_;
}

void JpegPicture::Decode(Size shown)
{
    if (decoded_)
        return;
    decoded_ = true;
    const Rect drawn = PictureDestination(headerWidth_, headerHeight_, shown.Width, shown.Height);
    const DecodeRequest request{.MaxBitmapBytes = MaxBitmapBytes,
                                .Orientation = orientation_,
                                .CoverWidth = static_cast<unsigned>(drawn.Width),
                                .CoverHeight = static_cast<unsigned>(drawn.Height),
                                .ReduceToCover = true};
    RgbBitmap bitmap;
    const int code = DecodeJpegRgb(Bytes(bytes_), bytes_.size(), request, bitmap);
    bytes_ = std::string();  // never decoded again
    pixels_ = std::move(bitmap.Pixels);
    bitmapWidth_ = static_cast<int>(bitmap.Width);
    bitmapHeight_ = static_cast<int>(bitmap.Height);
    if (code != 0)
        decodeError_ = JpegError(code).what();
    else if (bitmap.Refused)
        decodeError_ = "Not enough memory to show a picture of " + std::to_string(headerWidth_) + " x "
                       + std::to_string(headerHeight_) + " pixels";
    if (!decodeError_.empty())
        throw Error(decodeError_);
}

}  // namespace notaline
