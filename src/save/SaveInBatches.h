// SPDX-License-Identifier: MIT
#pragma once

#include "save/OneFileSave.h"
#include "save/SavePhotos.h"

#include <cstddef>
#include <functional>

namespace notaline {

// The change of the file at an index of a many-file save.
using FileChangeAt = std::function<FileChange(std::size_t index)>;

// Saves the `count` files that `changeAt` gives, a group at a time: each
// group staged on two threads, flushed once per file system, then put in
// its place, while the old files of the group before are closed on a
// thread of their own. The groups are as large as the descriptor budget
// allows (DescriptorShare). `report` hears of every file once, in order.
void SaveInBatches(std::size_t count, const FileChangeAt& changeAt, const SaveOptions& options,
                   const SaveReport& report, const NoticeReport& notices);

}  // namespace notaline
