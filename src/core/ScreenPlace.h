// SPDX-License-Identifier: MIT
#pragma once

#include "core/WindowLayout.h"

namespace notaline {

// The window moved the least distance that puts it wholly within `area` (the
// screen's available area, without panels and docks). A window larger than
// the area keeps its top-left corner on it, where its title bar and the
// start of its controls show.
Rect KeepWithin(const Rect& window, const Rect& area);

}  // namespace notaline
