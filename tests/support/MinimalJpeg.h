// SPDX-License-Identifier: MIT
#pragma once

#include "support/CommentSegment.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline::test {

// The least picture data a reader walks over: a quantisation table, the start
// of scan with two bytes of scan data, and the end-of-image marker.
inline const std::string Picture = std::string("\xFF\xDB\x00\x04\x01\x02\xFF\xDA\x00\x02\x12\x34\xFF\xD9", 14);

// A JPEG file: the start-of-image marker, a comment segment holding `payload`
// when there is one, then `rest`.
inline std::string JpegWithComment(std::optional<std::string_view> payload, std::string_view rest = Picture)
{
    return "\xFF\xD8" + (payload ? CommentSegment(*payload) : std::string()) + std::string(rest);
}

// The one picture fixture: a whole JPEG without a comment.
inline const std::string MinimalJpeg = JpegWithComment(std::nullopt);

}  // namespace notaline::test
