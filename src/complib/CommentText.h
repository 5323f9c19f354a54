#pragma once

#include <string>
#include <string_view>

namespace notaline {

class CodePage;

// The comment payload as the text box shows it: split into lines at CR LF, a
// lone CR or a lone LF, cut at the first NUL, each line decoded from the
// locale's character set by itself and followed by CR LF.
std::u16string CommentToText(std::string_view payload);

// The text box's whole text, hard line breaks as CR LF, encoded in one piece
// into the locale's character set: the payload that a save stores.
std::string TextToComment(std::u16string_view text);

// The same with a given character set instead of the locale's.
std::u16string CommentToText(std::string_view payload, const CodePage& codePage);
std::string TextToComment(std::u16string_view text, const CodePage& codePage);

}  // namespace notaline
