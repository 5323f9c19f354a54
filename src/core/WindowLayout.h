// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// A control's place in the window's client area, in logical pixels.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// The window's fixed client area and the parts stacked in it from the top:
// the text box, the divider below it, the picture pane in what is left, and
// the bottom bar along the bottom edge.
inline constexpr int ClientWidth = 364;
inline constexpr int ClientHeight = 371;
inline constexpr int BorderMargin = 6;
inline constexpr int DividerHeight = 8;
inline constexpr int BottomBarHeight = 25;
inline constexpr int PaneMaxWidth = 363;
inline constexpr int PaneMaxHeight = 272;

// Where the window's outer top-left corner is put on the screen, whatever
// the screen: the design place, not centred and not moved to another monitor.
inline constexpr int WindowLeft = 555;
inline constexpr int WindowTop = 181;

// The text box's height as designed, which the window has until the settings
// file gives it the stored one.
inline constexpr int DesignTextBoxHeight = 105;

// The text box never gets lower than this.
inline constexpr int MinTextBoxHeight = 40;
// The divider keeps this much room for the picture pane while it is dragged,
// and a request of this height or less snaps the text box shut, which its
// minimum height turns back into MinTextBoxHeight.
inline constexpr int DividerMinSize = 30;
inline constexpr int MaxTextBoxHeight = ClientHeight - DividerMinSize - DividerHeight - BottomBarHeight;

struct WindowLayout {
    Rect TextBox;
    Rect Divider;
    Rect Pane;
    Rect BottomBar;
};

// Where everything goes for a text box of the given height, in a client area
// of the given width (wider than designed only where the bottom bar's
// captions need it). The pane sits at the top-left of the free space between
// divider and bottom bar, capped at PaneMaxWidth x PaneMaxHeight; below a cap
// the space stays empty.
WindowLayout LayOutWindow(int textBoxHeight, int clientWidth = ClientWidth);

// The text box height that a drag of the divider (or a stored setting) asking
// for `requested` pixels gives: MinTextBoxHeight..MaxTextBoxHeight.
int ClampTextBoxHeight(int requested);

}  // namespace notaline
