// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"
#include "formats/JpegContainer.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace notaline::test {

// Photos laid out as cameras and editors make them, for the caption tests.
enum class CaptionLayout {
    Camera,    // EXIF with a Canon MakerNote and a thumbnail, no description
    XmpOnly,   // an XMP packet with a description and other properties
    Iptc,      // IPTC with its digest, UTF-8, beside a matching XMP
    Several,   // EXIF with MakerNote, thumbnail and a blank description, XMP and IPTC
    None,      // JFIF alone
    IptcLate,  // IPTC changed after the XMP: its digest no longer matches
};

inline constexpr CaptionLayout EveryCaptionLayout[] = {CaptionLayout::Camera, CaptionLayout::XmpOnly,
                                                       CaptionLayout::Iptc,   CaptionLayout::Several,
                                                       CaptionLayout::None,   CaptionLayout::IptcLate};

const char* CaptionLayoutName(CaptionLayout layout);

// Writes a photo of the layout at `path`, made with exiftool and exiv2.
void MakeCaptionPhoto(const std::string& path, CaptionLayout layout);

// The caption blocks of a JPEG's bytes (the comment aside), by a walk of its
// own.
MetadataBlocks CaptionBlocksOf(std::string_view jpeg);

// The JPEG with its caption blocks replaced by `blocks`: each segment kept at
// its place where the photo had it, new ones after the JFIF segment, a
// missing one taken out.
std::string WithCaptionBlocks(std::string_view jpeg, const MetadataBlocks& blocks);

// exiftool's run on the file with the arguments; its output. Fails the test
// when exiftool fails.
std::string Exiftool(const std::vector<std::string>& arguments, const std::string& path);

// Every tag exiftool lists of the file, one line each ("[Group] Name : value"),
// but the file's own and those whose names `skipped` holds; only those of
// `group` where one is named.
std::multiset<std::string> ExiftoolTags(const std::string& path, const std::set<std::string>& skipped,
                                        const std::string& group = "");

}  // namespace notaline::test
