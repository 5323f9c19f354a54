// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace notaline::test {

// An APP1 EXIF payload laid out as a Canon camera writes one: IFD0 with Make
// and the EXIF IFD pointer, the EXIF IFD with the MakerNote, and the
// MakerNote's bare directory holding tag 0x0083.
struct CanonExif {
    bool BigEndian = false;
    std::string Make = "Canon";
    std::uint32_t MakerNoteOffset = 62;  // from the TIFF header
    std::uint16_t OffsetType = 4;
    std::uint32_t DecisionData = 0x12345;

    // The APP1 payload: the identifier and the TIFF structure.
    std::string Bytes() const { return std::string("Exif\0\0", 6) + Tiff(); }

    std::string Tiff() const
    {
        std::string tiff = BigEndian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
        Put(tiff, 8, 4);
        // IFD0 at 8: Make (ASCII, 6 bytes at 38), EXIF IFD pointer (44).
        Put(tiff, 2, 2);
        Entry(tiff, 0x010F, 2, 6, 38);
        Entry(tiff, 0x8769, 4, 1, 44);
        Put(tiff, 0, 4);
        tiff += std::string(Make.c_str(), 5) + '\0';
        // EXIF IFD at 44: the MakerNote, 18 bytes.
        Put(tiff, 1, 2);
        Entry(tiff, 0x927C, 7, 18, MakerNoteOffset);
        Put(tiff, 0, 4);
        // The MakerNote at 62.
        Put(tiff, 1, 2);
        Entry(tiff, 0x0083, OffsetType, 1, DecisionData);
        Put(tiff, 0, 4);
        return tiff;
    }

    void Put(std::string& bytes, std::uint32_t value, int width) const
    {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (BigEndian ? width - 1 - i : i);
            bytes += static_cast<char>(value >> shift & 0xFF);
        }
    }
    void Entry(std::string& bytes, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
               std::uint32_t value) const
    {
        Put(bytes, tag, 2);
        Put(bytes, type, 2);
        Put(bytes, count, 4);
        Put(bytes, value, 4);
    }
};

}  // namespace notaline::test
