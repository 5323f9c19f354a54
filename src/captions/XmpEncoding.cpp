// SPDX-License-Identifier: MIT
#include "captions/XmpEncoding.h"

#include "captions/CaptionError.h"
#include "platform/Utf8.h"

namespace notaline {
namespace {

// Recognises a packet in UTF-16 or UTF-32 by its first bytes and converts it to UTF-8. The
// detected unit size and byte order then steer how each unit is read; the units are gathered as
// UTF-16 before the final encoding. A unit size of 0 ends the work early with no result.
struct WideEncoding {
    std::size_t UnitSize = 0;  // 2 or 4; 0 for UTF-8
    bool BigEndian = false;
};

WideEncoding EncodingOf(std::string_view packet)
{
    const auto starts = [&](std::string_view bytes) { return packet.starts_with(bytes); };
    if (starts({"\0\0\xFE\xFF", 4}) || starts({"\0\0\0<", 4}))
        return {4, true};
    // Must come before the two-byte tests: FF FE 00 00 also starts with FF FE, so UTF-32 would be
    // taken for UTF-16.
    if (starts({"\xFF\xFE\0\0", 4}) || starts({"<\0\0\0", 4}))
        return {4, false};
    if (starts("\xFE\xFF") || starts({"\0<", 2}))
        return {2, true};
    if (starts("\xFF\xFE") || starts({"<\0", 2}))
        return {2, false};
    return {};
}

char32_t UnitAt(std::string_view packet, std::size_t at, const WideEncoding& encoding)
{
    char32_t unit = 0;
    for (std::size_t i = 0; i < encoding.UnitSize; ++i) {
        // Reads the most significant byte first: little-endian 3C 00 is taken as 00, then 3C,
        // giving 0x3C.
        const std::size_t index = encoding.BigEndian ? at + i : at + encoding.UnitSize - 1 - i;
        unit = unit << 8 | static_cast<unsigned char>(packet[index]);
    }
    return unit;
}

}  // namespace

std::optional<std::string> WidePacketAsUtf8(std::string_view packet)
{
    const WideEncoding encoding = EncodingOf(packet);
    if (encoding.UnitSize == 0)
        return std::nullopt;
    std::u16string units;
    units.reserve(packet.size() / encoding.UnitSize);
    for (std::size_t at = 0; at + encoding.UnitSize <= packet.size(); at += encoding.UnitSize) {
        const char32_t unit = UnitAt(packet, at, encoding);
        // Only UTF-32 can fail here, as a two-byte unit is at most 0xFFFF.
        if (unit > 0x10FFFF)
            throw CaptionError(CaptionFault::DamagedXmp);
        AppendUtf16(units, unit);
    }
    return EncodeUtf8(units);
}

}  // namespace notaline
