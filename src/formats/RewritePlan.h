// SPDX-License-Identifier: MIT
#pragma once

#include "formats/JpegSegments.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// One change to a file's bytes: the old range [Removed.Begin, Removed.End)
// gives way to `Inserted`. An empty range inserts at its Begin; empty bytes
// remove the range.
struct SegmentEdit {
    SegmentRange Removed;
    std::string Inserted;
    // How many of the removed bytes, from its Begin, keep their distance from
    // it in `Inserted`: a rebuild that appends to a segment and moves nothing
    // keeps the data that lies there at the same place in the new segment,
    // for the offsets that count from the start of the file to follow.
    std::uint64_t KeptInPlace = 0;
};

// One piece of a file's new content, in order: bytes of its own, or a range
// of the old file copied as it is.
struct RewritePiece {
    std::string Bytes;    // written first
    SegmentRange Copied;  // then this range of the old file; empty for none
};

// Plans the edits a rewrite makes besides the comment's from the photo's own
// bytes, read through the descriptor the rewrite copies from, of `size`
// bytes: the caption segments (captions/CaptionFile.h). Their ranges lie after
// the start-of-image marker and apart from the comment segments. It raises
// where they cannot be made, before anything is written.
using MoreEdits = std::function<std::vector<SegmentEdit>(const FileDescriptor& photo, std::uint64_t size)>;

// Puts the edits in file order, an insertion ahead of a range that begins
// where it goes; edits at one place keep their order.
void SortEdits(std::vector<SegmentEdit>& edits);

// The comment's edits and `more` in one list in file order, an insertion
// ahead of a range that begins where it goes.
std::vector<SegmentEdit> WithMoreEdits(std::vector<SegmentEdit> edits, std::vector<SegmentEdit> more);

// A file's new content as the old file's ranges and the new bytes between
// them. The save carries it out (save/CommentRewrite.h) from the very
// descriptor whose segments were read, so that the plan and the bytes copied
// belong to the same file.
struct RewritePlan {
    std::vector<RewritePiece> Pieces;
};

// The plan that applies `edits` to a file of `size` bytes. The edits are in
// file order and do not overlap; every byte outside their ranges is kept.
RewritePlan PlanRewrite(std::uint64_t size, std::span<const SegmentEdit> edits);

// The whole segment, marker and length field included, that holds `payload`
// under `marker`; nothing for an empty payload, so that an edit with it
// removes what it replaces. The payload fits a segment (RequireCommentFits).
std::string SegmentOf(int marker, std::string_view payload);

// Which comment segments a rewrite takes out of the file: the first on the
// chain, further ones staying as they are, or every one, so that no comment
// the user did not see is left behind.
using CommentsReplaced = SegmentsTaken;

// The edits that put `payload` as the comment directly after the
// start-of-image marker and take the comment segments `old` out.
std::vector<SegmentEdit> CommentEdits(std::string_view payload, std::span<const SegmentRange> old);

}  // namespace notaline
