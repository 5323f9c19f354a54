// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// One dataset of an IPTC block, as its bytes lie there.
struct IptcDataset {
    int Record = 0;
    int Number = 0;
    std::size_t Begin = 0;  // where its tag marker lies
    std::size_t End = 0;    // just past its data
    std::string_view Data;
};

// The block's datasets in order, extended ones included. Bytes between
// datasets are skipped, as exiv2 does for the writers that leave them, where
// exiftool stops. A CaptionError (DamagedIptc) when a dataset reaches past
// the block's end.
std::vector<IptcDataset> ReadIptcDatasets(std::string_view block);

// The caption of an IPTC block, as the Photoshop resource 0x0404 holds it.
struct IptcCaption {
    std::optional<std::string> Text;  // dataset 2:120, its bytes as they stand
    bool Utf8 = false;                // whether dataset 1:90 declares UTF-8
};

// The caption and the character set of the block's datasets; where a block
// repeats one, the last counts, as exiftool reads it.
IptcCaption ReadIptcCaption(std::string_view block);

// The dataset ids of the caption and of the character set, and the
// character set that announces UTF-8: ESC % G.
inline constexpr int IptcEnvelopeRecord = 1;
inline constexpr int IptcCharacterSetNumber = 90;
inline constexpr int IptcApplicationRecord = 2;
inline constexpr int IptcCaptionNumber = 120;
inline constexpr std::string_view IptcUtf8CharacterSet = "\x1b%G";
// IPTC's length limit for a caption, which writers cut longer text to.
inline constexpr std::size_t IptcCaptionLimit = 2000;

}  // namespace notaline
