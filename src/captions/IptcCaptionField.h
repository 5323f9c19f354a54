// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The caption of an IPTC block, as the Photoshop resource 0x0404 holds it.
struct IptcCaption {
    std::optional<std::string> Text;  // dataset 2:120, its bytes as they stand
    bool Utf8 = false;                // whether dataset 1:90 declares UTF-8
};

// Walks the block's datasets, extended ones included, for the caption and
// the character set; where a block repeats one, the last counts, as exiftool
// reads it. Bytes between datasets are skipped, as exiv2 does for the writers
// that leave them, where exiftool stops. A
// CaptionError (DamagedIptc) when a dataset reaches past the block's end.
IptcCaption ReadIptcCaption(std::string_view block);

}  // namespace notaline
