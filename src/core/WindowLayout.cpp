// SPDX-License-Identifier: MIT
#include "core/WindowLayout.h"

#include <algorithm>

namespace notaline {

WindowLayout LayOutWindow(int textBoxHeight, int clientWidth)
{
    const int paneTop = textBoxHeight + DividerHeight;
    const int bottomBarTop = ClientHeight - BottomBarHeight;
    // At the tallest text box, 308, the pane gets 346 - 316 = 30 pixels; heights above 338 would
    // make this negative without the floor.
    const int freeHeight = std::max(0, bottomBarTop - paneTop);

    WindowLayout layout;
    layout.TextBox = {0, 0, clientWidth, textBoxHeight};
    layout.Divider = {0, textBoxHeight, clientWidth, DividerHeight};
    // A text box of 105 leaves 233 pixels, all used; one of 40 leaves 298, cut to 272.
    layout.Pane = {0, paneTop, PaneMaxWidth, std::min(PaneMaxHeight, freeHeight)};
    layout.BottomBar = {0, bottomBarTop, clientWidth, BottomBarHeight};
    return layout;
}

int ClampTextBoxHeight(int requested)
{
    if (requested <= DividerMinSize)
        return MinTextBoxHeight;
    return std::clamp(requested, MinTextBoxHeight, MaxTextBoxHeight);
}

}  // namespace notaline
