// SPDX-License-Identifier: MIT
#include "captions/CaptionError.h"

namespace notaline {

// Turns a caption fault into the exception's message and keeps the fault beside it, so that a
// handler can choose its own wording.
CaptionError::CaptionError(CaptionFault fault) : Error(CaptionFaultText(fault)), fault_(fault) {}

std::string CaptionFaultText(CaptionFault fault)
{
    switch (fault) {
    case CaptionFault::DamagedExif:
        return "its EXIF metadata is damaged";
    case CaptionFault::DamagedXmp:
        return "its XMP metadata is damaged";
    case CaptionFault::DamagedIptc:
        return "its IPTC metadata is damaged";
    case CaptionFault::ExifNotRewritable:
        return "its EXIF metadata cannot be changed without altering other tags";
    case CaptionFault::SegmentTooLong:
        return "the description does not fit in its metadata segment";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // of a fault with no text.
    return {};
}

}  // namespace notaline
