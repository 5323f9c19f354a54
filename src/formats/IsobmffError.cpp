// SPDX-License-Identifier: MIT
#include "formats/IsobmffError.h"

namespace notaline {

// Gives each fault its English clause, which the constructor hands to Error as the message while
// keeping the fault itself for callers to branch on.
IsobmffError::IsobmffError(IsobmffFault fault) : Error(IsobmffFaultText(fault)), fault_(fault) {}

std::string IsobmffFaultText(IsobmffFault fault)
{
    switch (fault) {
    case IsobmffFault::NotHeif:
        return "it is not a HEIF picture";
    case IsobmffFault::DamagedBox:
        return "its boxes are damaged";
    case IsobmffFault::SecondBox:
        return "it holds a box twice that must be there once";
    case IsobmffFault::DamagedItems:
        return "its item table is damaged";
    case IsobmffFault::OverlappingItems:
        return "two of its items share data";
    case IsobmffFault::UnsupportedLayout:
        return "its layout cannot be rewritten safely";
    case IsobmffFault::OffsetFieldTooSmall:
        return "an offset that would move does not fit its field";
    }
    // Reached only by a value that is no enumerator; without a default label, compilers can warn
    // when a new fault lacks its case.
    return {};
}

}  // namespace notaline
