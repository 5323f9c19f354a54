// SPDX-License-Identifier: MIT
#include "core/BottomBarLayout.h"

#include <algorithm>

namespace notaline {
namespace {

// The design places, drawn for English captions in 13-pixel text.
constexpr Rect ShowImageBoxPlace{4, 6, 78, 17};
constexpr Rect BackupBoxPlace{86, 6, 59, 17};
constexpr Rect KeepDateBoxPlace{151, 6, 71, 17};
constexpr Rect ReadOnlyBoxPlace{228, 6, 69, 17};
constexpr Rect SaveButtonPlace{308, 4, 46, 20};
// Between two check boxes moved apart by a wide caption; each box already
// keeps a few pixels of margin behind its caption.
constexpr int CheckBoxMinGap = 2;
// Between the last check box and Save, and on each side of Save's caption
// inside its frame.
constexpr int SaveButtonMinGap = 6;
constexpr int SaveButtonTextMargin = 8;
// Between Save and the window's right edge, as designed.
constexpr int RightMargin = ClientWidth - (SaveButtonPlace.Left + SaveButtonPlace.Width);

}  // namespace

BottomBarLayout LayOutBottomBar(const BottomBarCaptions& needed)
{
    BottomBarLayout layout;
    int previousRight = 0;
    const auto placeCheckBox = [&](const Rect& at, int neededWidth) {
        const int left = std::max(at.Left, previousRight + CheckBoxMinGap);
        const int width = std::max(at.Width, neededWidth);
        previousRight = left + width;
        return Rect{left, at.Top, width, at.Height};
    };
    layout.ShowImageBox = placeCheckBox(ShowImageBoxPlace, needed.ShowImageBox);
    layout.BackupBox = placeCheckBox(BackupBoxPlace, needed.BackupBox);
    layout.KeepDateBox = placeCheckBox(KeepDateBoxPlace, needed.KeepDateBox);
    layout.ReadOnlyBox = placeCheckBox(ReadOnlyBoxPlace, needed.ReadOnlyBox);

    const int saveWidth = std::max(SaveButtonPlace.Width, needed.SaveText + 2 * SaveButtonTextMargin);
    const int designRight = SaveButtonPlace.Left + SaveButtonPlace.Width;
    const int saveLeft = std::max(designRight - saveWidth, previousRight + SaveButtonMinGap);
    layout.SaveButton = {saveLeft, SaveButtonPlace.Top, saveWidth, SaveButtonPlace.Height};
    layout.ClientWidth = std::max(ClientWidth, saveLeft + saveWidth + RightMargin);
    return layout;
}

}  // namespace notaline
