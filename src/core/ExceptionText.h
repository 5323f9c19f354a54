// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace notaline {

// The text the general exception display shows for a failure's message: "."
// is appended when the message is not empty and its last character's code is
// above that of ".", so a sentence ending in a letter or digit gets its full
// stop while one ending in ".", "!", ")" or a blank is left alone. Looking at
// the last byte is enough for UTF-8: the last byte of a multi-byte character
// is above "." just as the character is.
std::string ExceptionText(std::string_view message);

// The window's text for a failure: the one place that turns an error into
// what the window shows. An Error's message (platform/Error.h) is made from
// its kind, path and system error as the window has always said it.
std::string WindowText(const std::exception& failure);

}  // namespace notaline
