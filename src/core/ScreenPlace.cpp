// SPDX-License-Identifier: MIT
#include "core/ScreenPlace.h"

#include <algorithm>

namespace notaline {
namespace {

// The start of a span of `length` moved into [areaStart, areaStart + areaLength).
int KeepSpanWithin(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

Rect KeepWithin(const Rect& window, const Rect& area)
{
    return {KeepSpanWithin(window.Left, window.Width, area.Left, area.Width),
            KeepSpanWithin(window.Top, window.Height, area.Top, area.Height), window.Width, window.Height};
}

}  // namespace notaline
