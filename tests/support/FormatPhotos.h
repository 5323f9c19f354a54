// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>
#include <vector>

namespace notaline::test {

// Photos of the formats besides JPEG, made with Debian's tools as cameras,
// phones and editors leave them.
enum class FormatPhoto {
    Png,           // a PNG from ImageMagick, its own text chunks alone
    PngTagged,     // EXIF, XMP, IPTC, a Comment and a Description written by exiftool
    WebpLossy,     // a simple VP8 file from cwebp
    WebpLossless,  // a simple VP8L file with alpha
    WebpTagged,    // an extended file with an ICC profile, EXIF and XMP
    WebpAnimated,  // an animation from img2webp, EXIF added
    Tiff,          // a striped TIFF from ImageMagick, no description
    TiffTagged,    // EXIF, XMP in tag 700 and IPTC in tag 33723 by exiftool
};

// Writes a photo of the kind at `path` (whose name gives its extension).
void MakeFormatPhoto(const std::string& path, FormatPhoto kind);

// Every tag exiftool lists of the file (-a -G1 -s), one line each, but the
// file system's, exiftool's own and those a description changes on purpose;
// a tag listed twice (a WebP's canvas, in its extended header and its
// bitstream) counts once.
std::set<std::string> TagsBesidesDescription(const std::string& path);

// A digest of the decoded pixels: ImageMagick's, the WebP decoded by dwebp.
std::string PixelDigest(const std::string& path);

// What exiftool reads in the tag (-s3), without the line break.
std::string ExiftoolTag(const std::string& tag, const std::string& path);

}  // namespace notaline::test
