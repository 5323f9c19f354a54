// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>

namespace notaline {

// A notice a save gave after it succeeded (what the file system did not
// keep, or the backup kept from before; see save/SavePhotos.h), in the
// user's language.
QString TranslatedSaveNotice(const std::string& notice);

}  // namespace notaline
