// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace notaline {

// How a camera RAW file's XMP sidecar is named: after the photo's name
// without its extension (photo.xmp: Adobe's Lightroom, Bridge and Camera
// Raw, Capture One, Photo Mechanic and exiftool read and write it, and
// darktable and digiKam read it), or after its whole name (photo.CR2.xmp:
// darktable's and digiKam's own).
enum class SidecarName { Base, Full };

// The sidecar a RAW file's captions go to.
struct Sidecar {
    std::string Path;
    bool Exists = false;
    // The sidecar of the other naming, where it exists too: the user is told
    // which of the two was used.
    std::optional<std::string> AlsoThere;
};

// The sidecar of the RAW file at `rawPath`: the one that exists, the one
// `preferred` names where both or neither do.
Sidecar SidecarOf(const std::string& rawPath, SidecarName preferred);

}  // namespace notaline
