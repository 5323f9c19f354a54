// SPDX-License-Identifier: MIT
#pragma once

#include "formats/JpegSegments.h"
#include "formats/RewritePlan.h"

#include <vector>

namespace notaline {

// Adds to `edits` (in file order, not overlapping, as PlanRewrite takes
// them) what keeps the photo's offsets that count from the start of the file
// pointing at their data once the edits are carried out: today Canon's
// OriginalDecisionDataOffset, in the first APP1 EXIF segment on the chain.
// The value is patched in place, four bytes for four, so nothing else moves:
// in the old file's bytes where that segment is copied, or in the new bytes
// of an edit that rebuilt the segment. Data inside a segment that an edit
// rebuilds follows it where the new bytes keep it at the same place in the
// segment. Data that an edit removes, an offset that cannot be found for
// certain, or a new place past what four bytes can count leaves the value as
// it was.
void FollowFileOffsets(FileBytes& bytes, std::vector<SegmentEdit>& edits);

}  // namespace notaline
