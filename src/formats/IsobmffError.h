// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <string>

namespace notaline {

// Why a HEIF, HEIC or AVIF file's metadata cannot be read, or its rewrite
// cannot be proven to keep every other byte.
enum class IsobmffFault {
    NotHeif,              // no ftyp box of a HEIF brand first, or no picture handler in meta
    DamagedBox,           // a box's length reaches past its parent or the file, or is shorter than its header
    SecondBox,            // a box that is one in a file (meta, iinf, iloc, ...) comes twice
    DamagedItems,         // the items' entries do not parse, or name data outside the file
    OverlappingItems,     // two items' data share bytes in the file
    UnsupportedLayout,    // a layout no rewrite is proven safe for: a movie box, another file's data, ...
    OffsetFieldTooSmall,  // an offset or length that must change does not fit its field
};

// A read or rewrite that must not go ahead; the file stays as it is. Its
// message is a plain English one for logs; the edges word it themselves.
class IsobmffError : public Error {
public:
    explicit IsobmffError(IsobmffFault fault);
    IsobmffFault Fault() const { return fault_; }

private:
    IsobmffFault fault_;
};

// A short English naming of the fault, for the command line and logs.
std::string IsobmffFaultText(IsobmffFault fault);

}  // namespace notaline
