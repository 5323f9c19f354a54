// SPDX-License-Identifier: MIT
// The caption readers on arbitrary blocks. Input layout: the first byte
// picks the block (0 EXIF, 1 XMP, 2 Photoshop resources, by its value
// modulo 3), the rest is the block.
//
// The oracle: the read never fails and never reads past the block (the
// sanitizers see to that); it reports at most the one fault of that
// block's kind, and no field of another block.
#include "ScratchFolder.h"

#include "captions/Captions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace notaline;
    using fuzz::Fail;
    if (size == 0)
        return 0;
    const std::string block(reinterpret_cast<const char*>(data) + 1, size - 1);
    MetadataBlocks blocks;
    CaptionFault fault = CaptionFault::DamagedExif;
    switch (data[0] % 3) {
    case 0:
        blocks.Exif = block;
        break;
    case 1:
        blocks.Xmp = block;
        fault = CaptionFault::DamagedXmp;
        break;
    default:
        blocks.Photoshop = block;
        fault = CaptionFault::DamagedIptc;
        break;
    }
    const PhotoCaptions captions = ReadCaptions(blocks);
    if (captions.Damage.size() > 1 || (captions.Damage.size() == 1 && captions.Damage.front() != fault))
        Fail("a fault of another kind than the block's");
    const bool exifFields = captions.ImageDescription || captions.XPTitle || captions.XPComment || captions.UserComment;
    if ((exifFields && !blocks.Exif) || (captions.XmpDescription && !blocks.Xmp)
        || ((captions.CaptionAbstract || captions.HasIptc) && !blocks.Photoshop))
        Fail("a field of a block the photo does not have");
    return 0;
}
