// SPDX-License-Identifier: MIT
#include "core/Orientation.h"

#include <algorithm>
#include <cstring>

namespace notaline {
namespace {

// Where stored pixel (x, y) lands in the bitmap: Origin + x * StepX + y * StepY
// bytes.
struct Placement {
    std::ptrdiff_t Origin;
    std::ptrdiff_t StepX;
    std::ptrdiff_t StepY;
};

Placement PlacementOf(int orientation, std::ptrdiff_t width, std::ptrdiff_t height)
{
    const std::ptrdiff_t pixel = 3;
    const std::ptrdiff_t row = (SwapsSides(orientation) ? height : width) * pixel;
    const std::ptrdiff_t lastColumn = (width - 1) * pixel;  // of the stored picture, when the sides stay
    const std::ptrdiff_t lastRow = (height - 1) * row;
    switch (orientation) {
    case 2:  // mirrored left to right
        return {lastColumn, -pixel, row};
    case 3:  // turned half round
        return {lastRow + lastColumn, -pixel, -row};
    case 4:  // mirrored top to bottom
        return {lastRow, pixel, -row};
    case 5:  // mirrored along the diagonal from the top-left
        return {0, row, pixel};
    case 6:  // turned a quarter clockwise
        return {(height - 1) * pixel, row, -pixel};
    case 7:  // mirrored along the other diagonal
        return {(width - 1) * row + (height - 1) * pixel, -row, -pixel};
    case 8:  // turned a quarter anticlockwise
        return {(width - 1) * row, -row, pixel};
    default:
        return {0, pixel, row};
    }
}

}  // namespace

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void PlaceRows(const unsigned char* const* rows, unsigned firstRow, unsigned count, unsigned width, unsigned height,
               int orientation, unsigned char* bitmap)
{
    const Placement at = PlacementOf(orientation, width, height);
    if (!SwapsSides(orientation)) {
        for (unsigned i = 0; i < count; ++i) {
            unsigned char* target = bitmap + at.Origin + std::ptrdiff_t{firstRow + i} * at.StepY;
            if (at.StepX > 0) {
                std::memcpy(target, rows[i], std::size_t{width} * 3);
                continue;
            }
            for (unsigned x = 0; x < width; ++x, target += at.StepX)
                std::memcpy(target, rows[i] + std::size_t{x} * 3, 3);
        }
        return;
    }
    // A stored row becomes a column. The strip goes over in tiles of a few
    // columns: a tile's pixels of one stored row are read together, and the
    // tile's rows in the bitmap are written in runs as long as the strip is
    // high, so that neither side leaves the cache.
    constexpr unsigned TileColumns = 8;
    for (unsigned x0 = 0; x0 < width; x0 += TileColumns) {
        const unsigned columns = std::min(TileColumns, width - x0);
        unsigned char* targets[TileColumns];
        for (unsigned k = 0; k < columns; ++k)
            targets[k] = bitmap + at.Origin + std::ptrdiff_t{x0 + k} * at.StepX + std::ptrdiff_t{firstRow} * at.StepY;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* source = rows[i] + std::size_t{x0} * 3;
            const std::ptrdiff_t along = std::ptrdiff_t{i} * at.StepY;
            for (unsigned k = 0; k < columns; ++k, source += 3) {
                unsigned char* target = targets[k] + along;
                target[0] = source[0];
                target[1] = source[1];
                target[2] = source[2];
            }
        }
    }
}

}  // namespace notaline
