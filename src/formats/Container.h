// SPDX-License-Identifier: MIT
#pragma once

// The formats layer knows photo file formats and nothing else: for each
// format one container finds the metadata blocks a file carries and plans a
// rewrite that replaces some of them and keeps every other byte. It reads
// through an open descriptor and never opens a file for writing; the save
// carries its plans out (save/AtomicSave.h).

#include "formats/FileBytes.h"
#include "formats/PhotoNames.h"
#include "formats/RewritePlan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notaline {

// The metadata blocks a photo carries, each as its content alone, without
// the wrapping its container gives it (a JPEG segment's marker, length and
// identifier, a PNG chunk's type and checksum, a HEIF item's box), so that
// the captions read and edit them whatever file they came from. The first
// of each kind, as readers take it; none where the photo has no such block.
struct MetadataBlocks {
    std::optional<std::string> Comment = {};    // the file's comment, as its bytes
    std::optional<std::string> Exif = {};       // a TIFF structure, from its byte order mark "II" or "MM" on
    std::optional<std::string> Xmp = {};        // an XMP packet
    std::optional<std::string> Photoshop = {};  // Photoshop image resources ("8BIM" records), the IPTC among them
    // A description the format keeps in a way of its own (PNG's Description
    // text), as UTF-8.
    std::optional<std::string> FormatText = {};

    bool operator==(const MetadataBlocks&) const = default;
};

// Where each block found lies in the file: the whole part a rewrite takes
// out or rebuilds (a segment, a chunk, an item's extent).
struct BlockPlaces {
    std::optional<SegmentRange> Comment;
    std::optional<SegmentRange> Exif;
    std::optional<SegmentRange> Xmp;
    std::optional<SegmentRange> Photoshop;
    std::optional<SegmentRange> FormatText;
    // Where the EXIF block's TIFF structure begins in the file, for the
    // offsets that count from the start of the file (formats/FileOffsetEdits.h).
    std::uint64_t ExifContentAt = 0;
};

// What a format's file can hold of one kind of block.
struct BlockSpace {
    std::size_t Largest = 0;  // the largest content a block can hold; 0 where the format keeps none
    bool Added = false;       // whether a rewrite can add one where the photo has none
};

// What a format can hold of each kind of block; the captions build no block
// that does not fit.
struct BlockRoom {
    BlockSpace Comment;
    BlockSpace Exif;
    BlockSpace Xmp;
    BlockSpace Photoshop;
    BlockSpace FormatText;
};

// The blocks a rewrite is to leave in the file: a block equal to the one
// found stays as it is, a changed one is rebuilt where it lies (or added
// where the format puts a new one), and one that is none is taken out.
struct BlockRewrite {
    MetadataBlocks Blocks;
    // How many bytes, from its start, of the EXIF block found keep their
    // place in the new one, so that data there which an offset counting from
    // the start of the file points at can be followed (SegmentEdit's
    // KeptInPlace).
    std::uint64_t ExifKeptInPlace = 0;
};

// One photo's container, opened on its bytes: the blocks it carries, where
// they lie, and the rewrite that replaces them. Every implementation reads
// what it needs while it is opened, through the one open descriptor, so the
// plan belongs to the very bytes the save then copies.
class Container {
public:
    virtual ~Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const MetadataBlocks& Blocks() const { return blocks_; }
    const BlockPlaces& Places() const { return places_; }

    // What the format can hold.
    virtual BlockRoom Room() const = 0;

    // The edits that leave `wanted` in the file in place of Blocks(): in
    // file order and not overlapping, as PlanRewrite takes them, every byte
    // outside them kept; none where nothing changes. Raises an Error where
    // the format cannot hold what is asked, before anything is written.
    virtual std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const = 0;

protected:
    Container(MetadataBlocks blocks, BlockPlaces places) : blocks_(std::move(blocks)), places_(std::move(places)) {}

private:
    MetadataBlocks blocks_;
    BlockPlaces places_;
};

// The container of the data by its first bytes, never by a file's name,
// opened: every format formats/Containers.cpp lists is asked in turn. None
// for data that no container recognises. A read that fails is a "Stream
// read error".
std::unique_ptr<Container> OpenContainer(FileBytes& bytes);

// The format of the data by its first bytes, as OpenContainer chooses it;
// none for data that no container recognises.
std::optional<PhotoFormat> FormatOfContent(FileBytes& bytes);

}  // namespace notaline
