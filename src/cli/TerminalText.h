#pragma once

#include <string>
#include <string_view>

namespace notaline::cli {

// The bytes as they may go to a terminal without driving it: each control
// character that could move the cursor, change colours or start a terminal
// command is shown as \xHH (lower-case hex), its byte value. These are the C0
// controls except line feed, carriage return and tab, DEL, and the C1
// controls U+0080..U+009F in their UTF-8 form (C2 80..C2 9F), which some
// terminals obey as well. Every other byte, a backslash included, passes
// unchanged, so ordinary text reads as it is.
std::string EscapeForTerminal(std::string_view bytes);

}  // namespace notaline::cli
