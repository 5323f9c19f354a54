// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"
#include "platform/FileDescriptor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace notaline::test {

// Opens the photo at `path` as the program does, by its content, and writes
// `out` with the edits its container plans for the blocks `change` makes of
// its own, as the save carries them out.
inline void RewriteThroughContainer(const std::string& path, const std::string& out,
                                    const std::function<void(MetadataBlocks&)>& change)
{
    const std::string before = ReadBytes(path);
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    FileBytes bytes(file, before.size());
    const std::unique_ptr<Container> container = OpenContainer(bytes);
    ASSERT_TRUE(container);
    BlockRewrite wanted{container->Blocks()};
    change(wanted.Blocks);
    std::string after;
    for (const RewritePiece& piece : PlanRewrite(before.size(), container->PlanEdits(wanted)).Pieces)
        after += piece.Bytes + before.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
    WriteBytes(out, after);
}

}  // namespace notaline::test
