// SPDX-License-Identifier: MIT
#include "description/ExivLibrary.h"

#include <exiv2/exiv2.hpp>

namespace notaline {

void PrepareExivLibrary()
{
    // A local static's initializer runs once, even with threads calling together, so later calls
    // skip both steps.
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return Exiv2::XmpParser::initialize();
    }();
    (void)prepared;
}

}  // namespace notaline
