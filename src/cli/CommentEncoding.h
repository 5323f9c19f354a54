// SPDX-License-Identifier: MIT
#pragma once

#include "formats/CommentText.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline::cli {

// The comment conversion of the locale the user runs in: LC_CTYPE, set from
// the environment only now, and the legacy code page of the settings file
// or of the locale's language.
CommentConversion LocaleConversion();

// The code page that --encoding names: "utf-8" (Utf8CodePage) or "cpNNNN",
// in any letter case. Raises a UsageError for any other name, and for a code
// page that is not to be had.
int CodePageNamed(std::string_view name);

// How `set` and `import` store a text by the window's rule, where no
// --encoding names the encoding: where the locale is UTF-8 and a file's
// comment is read in the legacy code page, a new text that is UTF-8 is
// written in that code page when every character fits it; any other text
// is stored as given, byte for byte.
class LegacyRule {
public:
    // The text in the legacy code page, when the rule writes it so in place
    // of the comment `old`; nothing when it is stored as given.
    std::optional<std::string> Converted(std::string_view text, const std::optional<std::string>& old);

private:
    // Built at the first text beyond ASCII: plain text needs no locale.
    std::optional<CommentConversion> conversion_;
};

}  // namespace notaline::cli
