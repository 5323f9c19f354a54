// SPDX-License-Identifier: MIT
#include "captions/CaptionSummary.h"

#include "captions/CaptionFields.h"

namespace notaline {
namespace {

// The text with CR LF and CR as LF and without trailing blanks or line
// breaks: how a comment typed on Windows and a description written
// elsewhere compare.
std::string Normalized(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    out.erase(out.find_last_not_of(" \t\n") + 1);
    return out;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

CaptionSummary SummarizeCaptions(const PhotoCaptions& captions, std::string_view comment)
{
    CaptionSummary summary;
    if (const std::optional<std::string> description = MwgDescription(captions); description && !IsBlank(*description))
        summary.Description = description;
    for (const CaptionField& field : CaptionFieldsOf(captions)) {
        if (!IsBlank(field.Text))
            summary.Fields.push_back(field.Tag);
    }
    summary.AgreesWithComment = summary.Description && Normalized(*summary.Description) == Normalized(comment);
    return summary;
}

}  // namespace notaline
