// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>

namespace notaline::test {

enum class JpegColours { Rgb, Grey, Cmyk, Ycck };

// A JPEG made by libjpeg's compressor, for tests and benchmarks that need
// real pictures without shipping files.
struct JpegFixture {
    int width = 16;
    int height = 16;
    JpegColours colours = JpegColours::Rgb;
    bool progressive = false;
    // Only for Cmyk: with Adobe's APP14 marker, whose convention stores the
    // samples inverted (255 = no ink). Ycck always carries the marker.
    bool adobeMarker = true;
    // Every pixel's samples as stored: R G B, grey, or C M Y K.
    std::array<unsigned char, 4> sample = {0, 0, 0, 0};
    // Instead of one flat colour, gradients with fine noise, which compress
    // and decode like a photograph.
    bool photoLike = false;
    // When set, the samples of the top-left quarter: a picture that shows
    // which way it was turned.
    std::optional<std::array<unsigned char, 4>> topLeftQuarter = std::nullopt;
    // When not empty, the payload of an APP1 segment (EXIF) after the header.
    std::string app1 = {};
};

std::string MakeJpeg(const JpegFixture& fixture);

// The payload of an APP1 segment holding EXIF whose first directory has one
// entry, the orientation. The TIFF header starts at byte 6, the directory at
// byte 14 (entry count), its entry at 16 (tag, type, count, value at 24) and
// the offset of the next directory at 28.
std::string ExifWithOrientation(int orientation, bool bigEndian = false);

// The same with a second directory naming `thumbnail` as the JPEG thumbnail,
// as cameras write it: the first directory's next offset (at byte 28) points
// to the second at TIFF offset 26 (byte 32): two entries, the thumbnail's
// offset (tag 0x0201, LONG, value at 42) and length (0x0202, value at 54),
// then no next directory; the thumbnail follows at TIFF offset 56 (byte 62).
std::string ExifWithThumbnail(int orientation, const std::string& thumbnail, bool bigEndian = false);

}  // namespace notaline::test
