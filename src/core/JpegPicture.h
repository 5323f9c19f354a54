#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/PageBuffer.h"

namespace notaline {

// One JPEG file held for the picture pane: the file's bytes and the size from
// its header after the load, and the full-size RGB bitmap after the one and
// only decode. Nothing else is kept, so memory stays at file + bitmap.
class JpegPicture {
public:
    // Reads every byte of the file and parses its header; no pixel is decoded.
    // A file of zero bytes loads as a picture of 0 x 0 pixels. Raises
    // "Cannot open file "%s". %s", "Stream read error" or "JPEG error #%d".
    static JpegPicture Load(const std::string& path);

    // The header's size until the picture is decoded, the bitmap's afterwards
    // (0 x 0 when the decoder failed before it could size the bitmap).
    int Width() const;
    int Height() const;

    bool Decoded() const { return decoded_; }

    // Decodes the pixels at full size into 24-bit RGB, top row first. The
    // picture counts as decoded from the first call on, whatever happens, so
    // later calls do nothing. Decoder warnings are ignored; a decoder error
    // raises "JPEG error #%d" and leaves the rows decoded so far in the bitmap.
    // A bitmap that cannot be allocated raises a message saying so.
    void Decode();

    // The bitmap: Height() rows of BytesPerLine() bytes, R G B per pixel, or
    // null while nothing has been decoded.
    const unsigned char* Pixels() const { return pixels_.data(); }
    std::size_t BytesPerLine() const { return static_cast<std::size_t>(bitmapWidth_) * 3; }

private:
    JpegPicture() = default;

    std::vector<unsigned char> bytes_;
    int headerWidth_ = 0;
    int headerHeight_ = 0;
    bool decoded_ = false;
    PageBuffer pixels_;
    int bitmapWidth_ = 0;
    int bitmapHeight_ = 0;
};

}  // namespace notaline
