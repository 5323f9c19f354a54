// SPDX-License-Identifier: MIT
#pragma once

#include "core/WindowLayout.h"

namespace notaline {

// Where the picture pane draws a picture of the given size, relative to the
// pane: centred, at its natural size when it fits, otherwise shrunk to fit
// with its aspect ratio kept (sizes truncated toward zero); never enlarged.
// A picture with a zero side that does not fit is stretched over the pane.
Rect PictureDestination(int pictureWidth, int pictureHeight, int paneWidth, int paneHeight);

}  // namespace notaline
