// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"

#include "captions/DescriptionWriter.h"
#include "formats/Container.h"
#include "formats/FileBytes.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <memory>

namespace notaline {
namespace {

// The block a walk over a photo's metadata reads at once: the header
// segments of most photos lie within it, so that the walk costs one read.
// No more than the photo's size is taken.
constexpr std::uint64_t MetadataBlockSize = 64 * 1024;
// A sidecar is read whole: it is small, and it is all metadata.
constexpr std::uint64_t LargestSidecar = 64 * 1024 * 1024;

// A 10 KB photo gives 10 KB, a 5 MB one 64 KB. The minimum is taken in 64 bits before the cast, so
// a large size is not cut where size_t is narrower.
std::size_t MetadataBlockFor(std::uint64_t size)
{
    return static_cast<std::size_t>(std::min(MetadataBlockSize, size));
}

std::uint64_t SizeOf(const OpenPhoto& photo)
{
    return static_cast<std::uint64_t>(photo.Status.st_size);
}

std::string SidecarPacket(const FileDescriptor& file, std::uint64_t size)
{
    // Checked before the read, so an oversized file costs no buffer; exactly 64 MiB still passes.
    if (size > LargestSidecar)
        throw Error(ErrorKind::LayoutNotWritable, {}, 0, "an XMP sidecar over 64 MiB is not read");
    FileBytes bytes(file, size, MetadataBlockFor(size));
    return bytes.Read(static_cast<std::size_t>(size));
}

// A sidecar holds an XMP packet and nothing else.
MetadataBlocks SidecarDescribed(std::optional<std::string> packet, std::string_view text)
{
    BlockRoom room;
    // Added lets a packet be made where there is none, as NewSidecar needs. The limit is the one
    // SidecarPacket reads by, so a sidecar built here is not too large to read back.
    room.Xmp = {LargestSidecar, true};
    return BlocksWithDescription({.Xmp = std::move(packet)}, text, room);
}

}  // namespace

PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo)
{
    return ReadPhotoCaptions(OpenPhotoForReading(photo));
}

PhotoCaptions ReadPhotoCaptions(const OpenPhoto& photo)
{
    FileBytes bytes(photo.File, SizeOf(photo), MetadataBlockFor(SizeOf(photo)));
    const std::unique_ptr<Container> container = OpenContainer(bytes);
    // An unknown format gives empty captions without an error.
    return container ? ReadCaptions(container->Blocks()) : PhotoCaptions{};
}

MoreEdits DescriptionEdits(std::string text)
{
    // The closure owns its text, because the plan is made later, when the caller runs it on an
    // open file.
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        FileBytes bytes(photo, size, MetadataBlockFor(size));
        const std::unique_ptr<Container> container = OpenContainer(bytes);
        // An unknown format plans no edits here, whereas ContainerEdits throws for one.
        return container ? container->PlanEdits(DescriptionRewrite(*container, text)) : std::vector<SegmentEdit>();
    };
}

MoreEdits ContainerEdits(std::optional<std::string> comment, std::optional<std::string> description)
{
    return [comment = std::move(comment), description = std::move(description)](const FileDescriptor& file,
                                                                                std::uint64_t size) {
        FileBytes bytes(file, size, MetadataBlockFor(size));
        const std::unique_ptr<Container> container = OpenContainer(bytes);
        if (!container)
            throw Error(ErrorKind::DamagedPhoto, {}, 0, "it is of no photo format the program knows");
        // Without a description the rewrite starts from the blocks as they are, so only the
        // comment can differ.
        BlockRewrite wanted =
            description ? DescriptionRewrite(*container, *description) : BlockRewrite{container->Blocks()};
        // An absent comment leaves the old one alone, and an empty one becomes nullopt, which
        // removes it. Where the format has no room for comments, the given one is passed over
        // without an error.
        if (comment && container->Room().Comment.Largest > 0)
            wanted.Blocks.Comment = comment->empty() ? std::nullopt : comment;
        return container->PlanEdits(wanted);
    };
}

PhotoCaptions ReadSidecarCaptions(const std::string& path)
{
    const OpenPhoto sidecar = OpenPhotoForReading(path);
    return ReadCaptions({.Xmp = SidecarPacket(sidecar.File, SizeOf(sidecar))});
}

MoreEdits SidecarEdits(std::string description)
{
    return [description = std::move(description)](const FileDescriptor& file, std::uint64_t size) {
        const std::string packet = SidecarPacket(file, size);
        const std::optional<std::string> now = SidecarDescribed(packet, description).Xmp;
        // An unchanged packet plans nothing, which PlansEdits reports as false. A packet that is
        // gone compares unequal to any string and goes on to the edit below.
        if (now == packet)
            return std::vector<SegmentEdit>{};
        // One edit replaces the whole file, from 0 to its size; with no packet left, the new
        // content is empty.
        return std::vector<SegmentEdit>{{{0, size}, now.value_or(""), 0}};
    };
}

std::string NewSidecar(std::string_view description)
{
    // An empty description makes no packet, so the result is then an empty string.
    return SidecarDescribed(std::nullopt, description).Xmp.value_or("");
}

// Runs the planner on the photo and drops the edits, so nothing is written; whatever the planner
// throws reaches the caller.
bool PlansEdits(const FileInFolder& photo, const MoreEdits& more)
{
    const OpenPhoto opened = OpenPhotoForReading(photo);
    return !more(opened.File, SizeOf(opened)).empty();
}

}  // namespace notaline
