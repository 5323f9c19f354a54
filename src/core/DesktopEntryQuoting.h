// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// A program's path as the first word of a desktop entry's Exec value: always
// in double quotes, with ", `, $ and \ escaped by a backslash and % doubled,
// so a launcher hands exactly this path over, whatever it holds. The result
// still needs EscapeStringValue before it goes into the file.
// Raises an Error for a path no entry can carry safely: one that is not
// UTF-8, holds a control character (a line break would end the line and
// could add keys of its own), or holds "=", which the rules forbid in a
// program's path.
std::string QuoteExecProgram(std::string_view path);

// A value as a desktop entry's string key holds it: backslash, line break,
// tab and carriage return written as \\, \n, \t and \r, and a leading space
// as \s so the reader does not trim it.
std::string EscapeStringValue(std::string_view value);

}  // namespace notaline
