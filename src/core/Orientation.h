// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace notaline {

// The EXIF orientations: how the stored rows and columns are turned and
// mirrored to show the picture upright. 1 is as stored; 5 to 8 turn it by a
// quarter, so that its width and height change places.
inline constexpr int Upright = 1;
bool SwapsSides(int orientation);

// Copies `count` RGB rows of a stored picture of `width` x `height` pixels,
// the first of them being stored row `firstRow`, to their turned places in
// `bitmap`, the shown picture (height x width pixels when the sides swap),
// 3 bytes a pixel with no gap between rows.
void PlaceRows(const unsigned char* const* rows, unsigned firstRow, unsigned count, unsigned width, unsigned height,
               int orientation, unsigned char* bitmap);

}  // namespace notaline
