// SPDX-License-Identifier: MIT
#include "save/FolderTidy.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>

namespace notaline {

std::vector<AbandonedFile> TidyFolder(const std::string& path, bool onlyList)
{
    // An empty path stands for the current folder, since open would fail on it with ENOENT.
    const FileDescriptor folder(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failed open gives an empty list, the same answer as nothing to tidy.
    return folder.valid() ? TidyAbandonedHiddenFiles(folder.get(), onlyList) : std::vector<AbandonedFile>();
}

std::vector<AbandonedFile> TidyFolder(const FolderHandle& folder, bool onlyList)
{
    return TidyAbandonedHiddenFiles(folder.Descriptor.get(), onlyList);
}

}  // namespace notaline
