// SPDX-License-Identifier: MIT
#include "captions/CaptionFields.h"

namespace notaline {

std::vector<CaptionField> CaptionFieldsOf(const PhotoCaptions& captions)
{
    // A format's own description (PNG's) stands for the XMP's where there is none.
    const std::optional<std::string>& description =
        captions.XmpDescription ? captions.XmpDescription : captions.FormatDescription;
    const std::optional<std::string>* values[] = {&captions.ImageDescription, &description,
                                                  &captions.CaptionAbstract,  &captions.XPTitle,
                                                  &captions.XPComment,        &captions.UserComment};
    std::vector<CaptionField> fields;
    for (std::size_t i = 0; i < CaptionTags.size(); ++i) {
        if (*values[i])
            fields.push_back({CaptionTags[i], **values[i]});
    }
    return fields;
}

}  // namespace notaline
