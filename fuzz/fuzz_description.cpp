// SPDX-License-Identifier: MIT
// The description edits on arbitrary segments, the edits that change a
// field where it lies (never the description module's rebuild). Input layout
// as fuzz_captions: the first byte picks the segment (0 EXIF, 1 XMP, 2
// Photoshop resources, by its value modulo 3) and, by its top bit, whether
// the text is set or taken out; the rest is the payload after the identifier.
//
// The oracle: an edit never reads past the payload; it refuses only with a
// fault of its segment's kind, a segment grown too long, or an EXIF it
// cannot change without another field reading otherwise; what it gives
// reads back with the text in the field it wrote, or without the field
// where the text was taken out.
#include "ScratchFolder.h"

#include "captions/Captions.h"
#include "captions/ExifDescriptionEdit.h"
#include "captions/IptcDescriptionEdit.h"
#include "captions/XmpDescriptionEdit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace notaline;
using fuzz::Fail;

// Text that needs escaping in XML and a character set in IPTC.
constexpr std::string_view Text = "Fish & <chips>\r\n\"caf\xC3\xA9\"";

std::optional<std::string> Edited(CaptionSegmentKind kind, const std::string& payload, std::string_view text)
{
    switch (kind) {
    case CaptionSegmentKind::Exif:
        return ExifWithDescription(payload, text);
    case CaptionSegmentKind::Xmp:
        // None is the module's to rebuild: the segment stays for the oracle.
        return XmpPayloadEditedInPlace(payload, text).value_or(payload);
    default:
        return PhotoshopWithDescription(payload, text);
    }
}

std::optional<std::string> FieldOf(CaptionSegmentKind kind, const PhotoCaptions& captions)
{
    switch (kind) {
    case CaptionSegmentKind::Exif:
        return captions.ImageDescription;
    case CaptionSegmentKind::Xmp:
        return captions.XmpDescription;
    default:
        return captions.CaptionAbstract;
    }
}

CaptionSegments Segments(CaptionSegmentKind kind, std::optional<std::string> payload)
{
    CaptionSegments segments;
    (kind == CaptionSegmentKind::Exif  ? segments.Exif
     : kind == CaptionSegmentKind::Xmp ? segments.Xmp
                                       : segments.Photoshop) = std::move(payload);
    return segments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view text = data[0] & 0x80 ? std::string_view() : Text;
    const CaptionSegmentKind kinds[] = {CaptionSegmentKind::Exif, CaptionSegmentKind::Xmp,
                                        CaptionSegmentKind::Photoshop};
    const std::string_view identifiers[] = {ExifIdentifier, XmpIdentifier, PhotoshopIdentifier};
    const CaptionFault faults[] = {CaptionFault::DamagedExif, CaptionFault::DamagedXmp, CaptionFault::DamagedIptc};
    const int pick = data[0] % 3;
    const CaptionSegmentKind kind = kinds[pick];
    const std::string payload = std::string(identifiers[pick]) + body;

    const PhotoCaptions before = ReadCaptions(Segments(kind, payload));
    std::optional<std::string> edited;
    try {
        edited = Edited(kind, payload, text);
    } catch (const CaptionError& error) {
        if (error.Fault() != faults[pick] && error.Fault() != CaptionFault::SegmentTooLong
            && error.Fault() != CaptionFault::ExifNotRewritable)
            Fail("a fault of another kind than the segment's");
        return 0;
    }
    if (!before.Damage.empty())
        Fail("an edit of a segment a read finds damaged");
    const PhotoCaptions after = ReadCaptions(Segments(kind, edited));
    if (!after.Damage.empty())
        Fail("the edit gave a segment a read finds damaged");
    const bool written = kind != CaptionSegmentKind::Photoshop || before.HasIptc;
    const bool unchangedForm = kind == CaptionSegmentKind::Xmp && edited == payload;
    if (written && !unchangedForm && FieldOf(kind, after) != (text.empty() ? std::nullopt : std::optional(text)))
        Fail("the field does not read back as written");
    return 0;
}
