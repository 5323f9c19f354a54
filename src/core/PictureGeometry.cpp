// SPDX-License-Identifier: MIT
#include "core/PictureGeometry.h"

namespace notaline {
namespace {

Size ShrunkToFit(int pictureWidth, int pictureHeight, int paneWidth, int paneHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {paneWidth, paneHeight};
    const double aspect = static_cast<double>(pictureWidth) / pictureHeight;
    // The longer side fills the pane first; the other follows the aspect
    // ratio, and if that overflows the pane the roles change.
    if (pictureWidth > pictureHeight) {
        const int height = static_cast<int>(paneWidth / aspect);
        if (height <= paneHeight)
            return {paneWidth, height};
        return {static_cast<int>(paneHeight * aspect), paneHeight};
    }
    const int width = static_cast<int>(paneHeight * aspect);
    if (width <= paneWidth)
        return {width, paneHeight};
    return {paneWidth, static_cast<int>(paneWidth / aspect)};
}

}  // namespace

Rect PictureDestination(int pictureWidth, int pictureHeight, int paneWidth, int paneHeight)
{
    const bool fits = pictureWidth <= paneWidth && pictureHeight <= paneHeight;
    const Size size =
        fits ? Size{pictureWidth, pictureHeight} : ShrunkToFit(pictureWidth, pictureHeight, paneWidth, paneHeight);
    return {(paneWidth - size.Width) / 2, (paneHeight - size.Height) / 2, size.Width, size.Height};
}

}  // namespace notaline
