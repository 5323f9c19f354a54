#pragma once

#include <cstddef>

#include "core/PageBuffer.h"

// The boundary to libjpeg. Its errors leave its frames by longjmp and come
// back here as its message code; only the caller turns them into exceptions,
// so no C++ exception ever unwinds through the library's C frames.
namespace notaline {

struct JpegSize {
    unsigned Width = 0;
    unsigned Height = 0;
};

// Parses the markers up to the first start of scan. Returns 0, or libjpeg's
// message code of the error that stopped it.
int ReadJpegHeader(const unsigned char* data, std::size_t size, JpegSize& header);

// A 24-bit RGB bitmap, rows top to bottom, 3 * width bytes each. Its memory
// starts zeroed, so rows the decoder never reached stay black.
struct RgbBitmap {
    PageBuffer Pixels;
    unsigned Width = 0;
    unsigned Height = 0;
    // Set instead of Pixels when Width * Height * 3 exceeds the limit or
    // cannot be allocated.
    bool Refused = false;
};

// Decodes at full size with the accurate integer IDCT and block smoothing;
// greyscale, CMYK and YCCK pictures come out as RGB. Warnings are ignored.
// The bitmap is sized before the first row is decoded and keeps the rows
// decoded before an error. Returns 0, or libjpeg's message code of the error
// that stopped it.
int DecodeJpegRgb(const unsigned char* data, std::size_t size, std::size_t maxBitmapBytes, RgbBitmap& bitmap);

}  // namespace notaline
