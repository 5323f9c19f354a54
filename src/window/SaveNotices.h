// SPDX-License-Identifier: MIT
#pragma once

#include "save/SaveNotice.h"

#include <QString>

namespace notaline {

// A notice a save gave after it succeeded (what the file system did not
// keep, or the backup kept from before), in the user's language.
QString TranslatedSaveNotice(SaveNotice notice);

}  // namespace notaline
