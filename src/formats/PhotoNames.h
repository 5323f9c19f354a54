// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace notaline {

// The photo formats the program knows.
enum class PhotoFormat { Jpeg, Png, WebP, Tiff, Heif, CameraRaw };

// The format's name, as messages say it.
std::string_view FormatName(PhotoFormat format);

// The format a file's name goes by, by its extension in any letter case;
// none for a name of no photo format. The name only says which files a walk
// takes and what a user expects: the content decides how a file is read
// and written (formats/Container.h). Camera RAW files (CR2, NEF, ARW and
// the like) are never written; their captions go into a sidecar.
std::optional<PhotoFormat> FormatOfName(std::string_view name);

}  // namespace notaline
