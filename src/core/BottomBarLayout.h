// SPDX-License-Identifier: MIT
#pragma once

#include "core/WindowLayout.h"

namespace notaline {

// What the bottom bar's captions need, in logical pixels: each check box's
// preferred width (its box, the spacing and its caption), and the width of
// Save's caption alone.
struct BottomBarCaptions {
    int ShowImageBox = 0;
    int BackupBox = 0;
    int KeepDateBox = 0;
    int ReadOnlyBox = 0;
    int SaveText = 0;
};

// The bottom bar's controls, left to right, in the bar's own coordinates,
// and the width of the client area that holds them.
struct BottomBarLayout {
    Rect ShowImageBox;
    Rect BackupBox;
    Rect KeepDateBox;
    Rect ReadOnlyBox;
    Rect SaveButton;
    int ClientWidth = notaline::ClientWidth;
};

// Every control at its design place, unless its caption needs more: a check
// box then widens and moves the boxes to its right along as far as needed,
// and Save widens to the left, and moves right only when the boxes reach it.
// The window is as wide as designed while everything fits (as English and
// most translations do), and otherwise just as much wider as the bar needs,
// rather than cut a caption off.
BottomBarLayout LayOutBottomBar(const BottomBarCaptions& needed);

}  // namespace notaline
