// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The caption fields beside the comment, by the names exiftool gives them,
// in the order they are listed.
inline constexpr std::array<std::string_view, 6> CaptionTags = {"ImageDescription", "Description", "Caption-Abstract",
                                                                "XPTitle",          "XPComment",   "UserComment"};

struct CaptionField {
    std::string_view Tag;  // one of CaptionTags
    std::string Text;      // UTF-8
};

// The fields the photo has, in the order of CaptionTags.
std::vector<CaptionField> CaptionFieldsOf(const PhotoCaptions& captions);

}  // namespace notaline
