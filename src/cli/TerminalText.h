// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline::cli {

// The bytes as they may go to a terminal without driving it: each control
// character that could move the cursor, change colours or start a terminal
// command is shown as \xHH (lower-case hex), its byte value. These are the C0
// controls except line feed, carriage return and tab, DEL, and the C1
// controls, which terminals obey as well: U+0080..U+009F in their UTF-8 form
// (C2 80..C2 9F) and every byte 80..9F that stands by itself, as the 8-bit
// control it is to a terminal (0x9B starts a control sequence). What stands
// by itself is decided by the terminal's character set: UTF-8 when `utf8`,
// else the locale's (LC_CTYPE), where a single-byte set makes every byte a
// character of its own: a control in ISO 8859-1, a letter in Windows-1251. Every other byte, a backslash included,
// passes unchanged, so ordinary text reads as it is.
std::string EscapeForTerminal(std::string_view bytes, bool utf8);

}  // namespace notaline::cli
