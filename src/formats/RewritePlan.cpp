// SPDX-License-Identifier: MIT
#include "formats/RewritePlan.h"

#include <algorithm>
#include <utility>

namespace notaline {

RewritePlan PlanRewrite(std::uint64_t size, std::span<const SegmentEdit> edits)
{
    RewritePlan plan;
    std::uint64_t kept = 0;  // the first old byte not yet in the plan
    std::string inserted;
    for (const SegmentEdit& edit : edits) {
        if (edit.Removed.Begin > kept) {
            plan.Pieces.push_back({std::move(inserted), {kept, edit.Removed.Begin}});
            inserted.clear();
        }
        inserted += edit.Inserted;
        kept = edit.Removed.End;
    }
    plan.Pieces.push_back({std::move(inserted), {kept, size}});
    return plan;
}

void SortEdits(std::vector<SegmentEdit>& edits)
{
    std::ranges::stable_sort(edits, [](const SegmentEdit& a, const SegmentEdit& b) {
        return a.Removed.Begin < b.Removed.Begin
               || (a.Removed.Begin == b.Removed.Begin && a.Removed.End < b.Removed.End);
    });
}

std::vector<SegmentEdit> WithMoreEdits(std::vector<SegmentEdit> edits, std::vector<SegmentEdit> more)
{
    std::ranges::move(more, std::back_inserter(edits));
    SortEdits(edits);
    return edits;
}

std::string SegmentOf(int marker, std::string_view payload)
{
    if (payload.empty())
        return {};
    const std::size_t length = payload.size() + 2;  // the field counts its own two bytes
    std::string segment{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                        static_cast<char>(length & 0xFF)};
    segment += payload;
    return segment;
}

std::vector<SegmentEdit> CommentEdits(std::string_view payload, std::span<const SegmentRange> old)
{
    // The new segment goes directly after the start-of-image marker, written
    // with it; an empty text writes none, which removes the comment.
    std::vector<SegmentEdit> edits{
        {{0, StartOfImageSize}, std::string(StartOfImage) + SegmentOf(CommentMarker, payload), 0}};
    for (const SegmentRange& segment : old)
        edits.push_back({segment, {}, 0});
    return edits;
}

}  // namespace notaline
