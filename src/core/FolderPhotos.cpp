// SPDX-License-Identifier: MIT
#include "core/FolderPhotos.h"

#include "core/NaturalOrder.h"
#include "formats/JpegName.h"
#include "platform/FolderHandle.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <filesystem>

namespace notaline {
namespace {

// Lists the folder of one photo once, in the constructor, and keeps the JPEG names sorted. Beside
// and Position then find the photo by binary search with the comparison the sort used; a different
// one would make the search land in the wrong place. Nothing is read again later, so both answers
// describe the folder as it was at construction.
bool IsPhoto(const FolderEntry& entry)
{
    return (entry.Kind == EntryKind::File || entry.Kind == EntryKind::LinkToFile) && IsJpegFileName(entry.Name);
}

}  // namespace

FolderPhotos::FolderPhotos(const std::string& photo)
{
    const std::filesystem::path path(photo);
    folder_ = path.parent_path().string();
    name_ = path.filename().string();
    for (FolderEntry& entry : ListFolder(*OpenNamedFolder(folder_.empty() ? "." : folder_))) {
        if (IsPhoto(entry))
            names_.push_back(std::move(entry.Name));
    }
    std::sort(names_.begin(), names_.end(), NaturallyBefore);
}

std::optional<std::string> FolderPhotos::Beside(Step step) const
{
    // The first name that does not come before the photo's: the photo itself,
    // or the one that took its place when it has gone.
    const auto at = std::lower_bound(names_.begin(), names_.end(), name_, NaturallyBefore);
    // With "2.jpg" gone from 1, 2, 3, the search lands on "3.jpg": Next takes it without
    // advancing, Previous steps back to "1.jpg".
    const bool listed = at != names_.end() && *at == name_;
    auto beside = at;
    if (step == Step::Next) {
        if (listed)
            ++beside;
        if (beside == names_.end())
            return std::nullopt;
    } else {
        if (beside == names_.begin())
            return std::nullopt;
        --beside;
    }
    return folder_.empty() ? *beside : (std::filesystem::path(folder_) / *beside).string();
}

std::size_t FolderPhotos::Position() const
{
    const auto at = std::lower_bound(names_.begin(), names_.end(), name_, NaturallyBefore);
    return at != names_.end() && *at == name_ ? static_cast<std::size_t>(at - names_.begin()) + 1 : 0;
}

}  // namespace notaline
