// SPDX-License-Identifier: MIT
#include "formats/RawSidecar.h"

#include "platform/FileDescriptor.h"

#include <filesystem>

namespace notaline {

// Forms both candidate paths from the name alone, a/IMG.CR2 giving a/IMG.xmp and a/IMG.CR2.xmp,
// and looks each up with StatusOf. The two answers and `preferred` settle the result; no file is
// created here.
Sidecar SidecarOf(const std::string& rawPath, SidecarName preferred)
{
    const std::string base = std::filesystem::path(rawPath).replace_extension(".xmp").string();
    const std::string full = rawPath + ".xmp";
    const bool baseThere = StatusOf(base).has_value();
    const bool fullThere = StatusOf(full).has_value();
    const bool preferBase = preferred == SidecarName::Base;
    if (baseThere && fullThere)
        return preferBase ? Sidecar{base, true, full} : Sidecar{full, true, base};
    if (baseThere || fullThere)
        return {baseThere ? base : full, true, std::nullopt};
    return {preferBase ? base : full, false, std::nullopt};
}

}  // namespace notaline
