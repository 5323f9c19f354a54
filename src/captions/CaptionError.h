// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <string>

namespace notaline {

// What is wrong with a photo's caption segments.
enum class CaptionFault {
    DamagedExif,        // the EXIF segment cannot be parsed
    DamagedXmp,         // the XMP packet cannot be parsed
    DamagedIptc,        // the Photoshop resources or the IPTC in them cannot be parsed
    ExifNotRewritable,  // the EXIF cannot be changed without moving or altering other tags
    SegmentTooLong,     // the rebuilt segment would not fit in a JPEG segment
};

// A description rewrite that must not go ahead; the photo stays as it is.
// Its message is a plain English one for logs; the edges word it themselves
// from the fault.
class CaptionError : public Error {
public:
    explicit CaptionError(CaptionFault fault);
    CaptionFault Fault() const { return fault_; }

private:
    CaptionFault fault_;
};

// A short English naming of the fault, for the command line and logs.
std::string CaptionFaultText(CaptionFault fault);

}  // namespace notaline
