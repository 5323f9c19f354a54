// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline::test {

// A JPEG segment as it stands in a file: FF, the marker, the big-endian
// length (which counts itself), then the payload. Header-only, so that the
// fuzz targets and benchmarks use it without the tests' library.
inline std::string Segment(unsigned char marker, std::string_view payload)
{
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)}
           + std::string(payload);
}

// A comment segment (COM, FF FE) holding `payload`.
inline std::string CommentSegment(std::string_view payload)
{
    return Segment(0xFE, payload);
}

}  // namespace notaline::test
