// SPDX-License-Identifier: MIT
#pragma once

// What every container must hold to on arbitrary bytes, for the fuzz
// target of each format: opened on the data, it either refuses with an Error
// or gives its blocks; a rewrite that asks for other blocks either refuses
// with an Error or plans edits in file order, apart and inside the data;
// and the data those edits make opens again as the same format, holding the
// blocks asked for wherever the format has room for them.

#include "ScratchFolder.h"

#include "formats/Container.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace notaline::fuzz {

// A TIFF structure with one IFD0 entry, ImageDescription "fuzz".
inline const std::string SmallTiff("MM\0*\0\0\0\x08\0\x01\x01\x0E\0\x02\0\0\0\x05\0\0\0\x1A\0\0\0\0fuzz\0", 31);
inline const std::string SmallPacket = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";

inline std::unique_ptr<Container> OpenData(const std::string& path, std::size_t size, FileDescriptor& file,
                                           std::unique_ptr<FileBytes>& bytes)
{
    file = FileDescriptor::OpenForReading(path);
    bytes = std::make_unique<FileBytes>(file, size);
    return OpenContainer(*bytes);
}

// Runs the oracle over `data`, which `recognised` says is the format's.
inline void CheckContainer(const std::uint8_t* data, std::size_t size, bool (*recognised)(std::string_view head))
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!recognised(input.substr(0, 64)))
        return;
    const std::string path = ScratchFile("photo");
    WriteFileOrDie(path, input);
    FileDescriptor file;
    std::unique_ptr<FileBytes> bytes;
    std::unique_ptr<Container> container;
    try {
        container = OpenData(path, size, file, bytes);
    } catch (const Error&) {
        return;  // refused: nothing to write
    }
    if (!container)
        Fail("a recognised format without a container");
    const BlockRoom room = container->Room();
    BlockRewrite wanted{container->Blocks()};
    const auto ask = [](std::optional<std::string>& block, const BlockSpace& space, const std::string& content) {
        if (space.Largest >= content.size() && (block || space.Added))
            block = content;
    };
    ask(wanted.Blocks.Exif, room.Exif, SmallTiff);
    ask(wanted.Blocks.Xmp, room.Xmp, SmallPacket);
    ask(wanted.Blocks.Comment, room.Comment, "fuzz comment");
    ask(wanted.Blocks.FormatText, room.FormatText, "fuzz text");
    std::vector<SegmentEdit> edits;
    try {
        edits = container->PlanEdits(wanted);
    } catch (const Error&) {
        return;
    }
    std::uint64_t last = 0;
    for (const SegmentEdit& edit : edits) {
        if (edit.Removed.Begin < last || edit.Removed.End < edit.Removed.Begin || edit.Removed.End > size)
            Fail("edits out of order, overlapping or past the end");
        last = edit.Removed.End;
    }
    std::string after;
    for (const RewritePiece& piece : PlanRewrite(size, edits).Pieces)
        after += piece.Bytes + input.substr(piece.Copied.Begin, piece.Copied.End - piece.Copied.Begin);
    const std::string rewritten = ScratchFile("rewritten");
    WriteFileOrDie(rewritten, after);
    FileDescriptor againFile;
    std::unique_ptr<FileBytes> againBytes;
    std::unique_ptr<Container> again;
    try {
        again = OpenData(rewritten, after.size(), againFile, againBytes);
    } catch (const Error& error) {
        Fail(error.what());
    }
    if (!again)
        Fail("the rewritten data is no longer of its format");
    const MetadataBlocks& found = again->Blocks();
    if (found.Xmp != wanted.Blocks.Xmp || found.Comment != wanted.Blocks.Comment
        || found.FormatText != wanted.Blocks.FormatText)
        Fail("the rewritten data does not hold the blocks asked for");
}

}  // namespace notaline::fuzz
