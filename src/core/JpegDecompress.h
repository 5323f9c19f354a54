// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "core/Orientation.h"
#include "platform/PageBuffer.h"

// The boundary to libjpeg. Its errors leave its frames by longjmp and come
// back here as its message code; only the caller turns them into exceptions,
// so no C++ exception ever unwinds through the library's C frames.
namespace notaline {

struct JpegHeader {
    unsigned Width = 0;
    unsigned Height = 0;
    // From the first APP1 segment holding EXIF; Upright without one.
    int Orientation = Upright;
    // The JPEG thumbnail that segment holds, as stored; empty without one.
    std::string Thumbnail;
};

// Parses the markers up to the first start of scan. Returns 0, or libjpeg's
// message code of the error that stopped it.
int ReadJpegHeader(const unsigned char* data, std::size_t size, JpegHeader& header);

// A 24-bit RGB bitmap, rows top to bottom, 3 * width bytes each. Its memory
// starts zeroed, so pixels the decoder never reached stay black.
struct RgbBitmap {
    PageBuffer Pixels;
    unsigned Width = 0;
    unsigned Height = 0;
    // Set instead of Pixels when Width * Height * 3 exceeds the limit or
    // cannot be allocated.
    bool Refused = false;
};

struct DecodeRequest {
    std::size_t MaxBitmapBytes = 0;
    // The turn applied to the rows as they are decoded.
    int Orientation = Upright;
    // A picture whose full-size bitmap would exceed MaxBitmapBytes is decoded
    // reduced by libjpeg's DCT scaling (by 1/8 to 7/8), as far as it goes
    // while the turned result still has at least this many pixels across and
    // down: the most the pane ever draws of it.
    unsigned CoverWidth = 0;
    unsigned CoverHeight = 0;
    // Reduced so even within MaxBitmapBytes: the pane never draws more, and
    // a smaller scale skips most of the inverse DCT's work.
    bool ReduceToCover = false;
};

// Decodes with the accurate integer IDCT and block smoothing, turned by the
// request's orientation; greyscale, CMYK and YCCK pictures come out as RGB.
// Warnings are ignored. The bitmap is sized before the first row is decoded
// and keeps the rows decoded before an error. Returns 0, or libjpeg's message
// code of the error that stopped it.
int DecodeJpegRgb(const unsigned char* data, std::size_t size, const DecodeRequest& request, RgbBitmap& bitmap);

}  // namespace notaline
