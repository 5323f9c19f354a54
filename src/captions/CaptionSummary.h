// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// What the window shows of a photo's captions beside its comment.
struct CaptionSummary {
    // The description in the guidelines' reading order; none when blank or missing.
    std::optional<std::string> Description;
    // The caption fields that hold text, by exiftool's names (CaptionTags).
    std::vector<std::string_view> Fields;
    // Whether the description says what the comment says, line breaks and
    // trailing blanks aside; false without a description.
    bool AgreesWithComment = false;
};

// `comment` is the comment as the text box shows it, in UTF-8.
CaptionSummary SummarizeCaptions(const PhotoCaptions& captions, std::string_view comment);

}  // namespace notaline
