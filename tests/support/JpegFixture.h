#pragma once

#include <array>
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
};

std::string MakeJpeg(const JpegFixture& fixture);

}  // namespace notaline::test
