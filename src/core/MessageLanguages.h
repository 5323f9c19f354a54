// SPDX-License-Identifier: MIT
#pragma once

#include "core/DisplayPlatform.h"

#include <string>
#include <vector>

namespace notaline {

// The languages the user wants the window's texts in, most wanted first, by
// the C library's rule for its own messages, so that the window's words and
// the system's reasons it shows (strerror) come in the same language:
// - the locale of messages is LC_ALL, else LC_MESSAGES, else LANG (an empty
//   value counts as unset);
// - when that is unset or the C or POSIX locale (C.UTF-8 too), the texts stay
//   English and LANGUAGE is not looked at;
// - otherwise LANGUAGE, a colon-separated list, when it names any language,
//   else the locale's own.
// Each name comes without its character set or modifier ("de_DE.UTF-8" gives
// "de_DE"). The list ends before the first English name (or C), since
// English is the program's own language; an empty list means English.
std::vector<std::string> MessageLanguages(const EnvironmentReader& environment);

}  // namespace notaline
