// SPDX-License-Identifier: MIT
// The caption readers on arbitrary segments. Input layout: the first byte
// picks the segment (0 EXIF, 1 XMP, 2 Photoshop resources, by its value
// modulo 3), the rest is its payload after the identifier.
//
// The oracle: the read never fails and never reads past the payload (the
// sanitizers see to that); it reports at most the one fault of that
// segment's kind, and no field of another segment.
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
    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    CaptionSegments segments;
    CaptionFault fault = CaptionFault::DamagedExif;
    switch (data[0] % 3) {
    case 0:
        segments.Exif = std::string(ExifIdentifier) + payload;
        break;
    case 1:
        segments.Xmp = std::string(XmpIdentifier) + payload;
        fault = CaptionFault::DamagedXmp;
        break;
    default:
        segments.Photoshop = std::string(PhotoshopIdentifier) + payload;
        fault = CaptionFault::DamagedIptc;
        break;
    }
    const PhotoCaptions captions = ReadCaptions(segments);
    if (captions.Damage.size() > 1 || (captions.Damage.size() == 1 && captions.Damage.front() != fault))
        Fail("a fault of another kind than the segment's");
    const bool exifFields = captions.ImageDescription || captions.XPTitle || captions.XPComment || captions.UserComment;
    if ((exifFields && !segments.Exif) || (captions.XmpDescription && !segments.Xmp)
        || ((captions.CaptionAbstract || captions.HasIptc) && !segments.Photoshop))
        Fail("a field of a segment the photo does not have");
    return 0;
}
