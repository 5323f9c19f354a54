// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// Canon's cameras keep their original decision data (what the maker's
// verification kit uses to prove a photo unaltered) somewhere in the file and
// record where in MakerNote tag 0x0083, OriginalDecisionDataOffset. Unlike
// every other EXIF offset, that value counts from the start of the file, not
// from the TIFF header: when a save moves the bytes it points at, the value
// must move with them or the data is lost to every reader.
struct DecisionDataOffset {
    std::uint64_t ValuePosition;  // where the 4-byte value lies in the file
    std::uint32_t Value;          // the file offset it holds
    bool BigEndian;               // the TIFF header's byte order, which the value follows
};

// Finds the offset in an EXIF block (a TIFF structure), which starts at
// `tiffPosition` in the file. Only a Canon photo's
// MakerNote is read, and only along the chain IFD0, EXIF IFD, MakerNote; any
// entry or offset that does not fit inside the block ends the search
// without a result, so a damaged EXIF is never patched on a guess.
std::optional<DecisionDataOffset> FindDecisionDataOffset(std::string_view tiff, std::uint64_t tiffPosition);

// The four bytes that hold `value` in place of the offset's old value, in
// the photo's byte order.
std::string EncodeDecisionDataOffset(const DecisionDataOffset& offset, std::uint32_t value);

}  // namespace notaline
