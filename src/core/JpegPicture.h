// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/JpegDecompress.h"
#include "core/Orientation.h"
#include "core/WindowLayout.h"
#include "platform/PageBuffer.h"

namespace notaline {

// A small picture drawn in the place of a picture whose decode is still
// running: its EXIF thumbnail, decoded and turned upright as the picture is.
struct PictureStandIn {
    RgbBitmap Bitmap;
    // The picture's own size, upright: where the stand-in is drawn.
    int FullWidth = 0;
    int FullHeight = 0;
};

// One JPEG file held for the picture pane: the file's bytes and the size from
// its header after the load, and in place of the bytes the RGB bitmap after
// the one and only decode, turned upright by the file's EXIF orientation.
// Nothing else is kept, so memory stays at file + bitmap.
class JpegPicture {
public:
    // Reads every byte of the file and parses its header; no pixel is decoded.
    // A file of zero bytes loads as a picture of 0 x 0 pixels. Raises
    // "Cannot open file "%s". %s", "Stream read error" or "JPEG error #%d".
    static JpegPicture Load(const std::string& path);

    // The header's size, turned upright, until the picture is decoded; the
    // bitmap's afterwards (0 x 0 when the decoder failed before it could size
    // the bitmap).
    int Width() const;
    int Height() const;
    // The header's size, turned upright, whatever size the bitmap has: the
    // size the pane lays the picture out by.
    int FullWidth() const { return headerWidth_; }
    int FullHeight() const { return headerHeight_; }

    bool Decoded() const { return decoded_; }

    // The file's EXIF thumbnail decoded, to stand in for the picture while
    // Decode runs; null when the file has none, or libjpeg refuses it.
    // Its bytes are let go, so a second call gives null.
    std::shared_ptr<const PictureStandIn> DecodeThumbnail();

    // Decodes the pixels into 24-bit RGB, top row first, turned upright,
    // reduced by libjpeg's DCT scaling as far as the bitmap still covers what
    // a pane of `shown` pixels (the largest it can be, in device pixels) draws
    // of it. The picture counts as decoded from the first call on, whatever
    // happens, so later calls do nothing; the file's bytes are let go.
    // Decoder warnings are ignored; a decoder error raises "JPEG error #%d"
    // and leaves the rows decoded so far in the bitmap. A bitmap that cannot
    // be allocated even reduced raises a message saying so.
    void Decode(Size shown = {PaneMaxWidth, PaneMaxHeight});
    // The message the decode raised; empty when it raised none.
    const std::string& DecodeError() const { return decodeError_; }

    // The bitmap: Height() rows of BytesPerLine() bytes, R G B per pixel, or
    // null while nothing has been decoded.
    const unsigned char* Pixels() const { return pixels_.data(); }
    std::size_t BytesPerLine() const { return static_cast<std::size_t>(bitmapWidth_) * 3; }

private:
    JpegPicture() = default;

    std::string bytes_;
    std::string thumbnail_;
    int headerWidth_ = 0;
    int headerHeight_ = 0;
    int orientation_ = Upright;
    bool decoded_ = false;
    std::string decodeError_;
    PageBuffer pixels_;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
};

}  // namespace notaline
