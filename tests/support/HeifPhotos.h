// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline::test {

// HEIF photos as phones, encoders and editors lay them out, made with
// Debian's heif-enc, avifenc and exiftool.
enum class HeifLayout {
    Bare,         // heif-enc from a PNG: a grid whose tiles lie in mdat and whose grid item lies in idat; no metadata
    EncoderExif,  // heif-enc from a JPEG with EXIF: an EXIF item with header offset 0, behind the picture data
    Thumbnail,    // as EncoderExif, with a thumbnail item of its own
    EditorBoth,   // Bare with EXIF and XMP written by exiftool, in front of the picture data
    AvifBare,     // avifenc from a PNG: iloc version 0, no metadata
    AvifEditor,   // AvifBare with EXIF and XMP written by exiftool
};

inline constexpr HeifLayout EveryHeifLayout[] = {HeifLayout::Bare,      HeifLayout::EncoderExif,
                                                 HeifLayout::Thumbnail, HeifLayout::EditorBoth,
                                                 HeifLayout::AvifBare,  HeifLayout::AvifEditor};

const char* HeifLayoutName(HeifLayout layout);
// The file name a photo of the layout takes: .heic or .avif.
std::string HeifFileName(HeifLayout layout);

// Writes a photo of the layout at `path`.
void MakeHeifPhoto(const std::string& path, HeifLayout layout);

// The photo's pixels, decoded by heif-convert, as raw RGBA bytes.
std::string HeifPixels(const std::string& path);

}  // namespace notaline::test
