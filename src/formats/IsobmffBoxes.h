// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// A four-character code as the number a box header holds.
constexpr std::uint32_t FourCc(std::string_view code)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The most a box header takes: size, type and the 64-bit largesize.
inline constexpr std::size_t LargestBoxHeader = 16;
// What a full box adds to its header: its version and flags.
inline constexpr std::size_t FullBoxFields = 4;

// Where one box lies, in the coordinates of the bytes it was read from.
struct Box {
    // How the header gives the box's size.
    enum class SizeForm {
        Compact,  // in the 32-bit size field
        Large,    // as 1 there, and in the 64-bit largesize after the type
        ToEnd,    // as 0: the box reaches to the end of its parent
    };

    std::uint32_t Type = 0;
    std::uint64_t Begin = 0;    // its size field
    std::uint64_t Payload = 0;  // the first byte after its header
    std::uint64_t End = 0;
    SizeForm Form = SizeForm::Compact;
};

// The box whose header begins `head` (its first LargestBoxHeader bytes, or
// fewer where the data ends) at `at`, inside a parent that ends at `limit`.
// An IsobmffError (DamagedBox) for a header cut short, a size smaller than
// the header or reaching past `limit`.
Box DecodeBoxHeader(std::string_view head, std::uint64_t at, std::uint64_t limit);

// The boxes that fill [begin, end) of `bytes` one after the other. Each box
// is at least its header long, so the walk always moves on; an IsobmffError
// (DamagedBox) where a box does not fit or bytes are left over that are no box.
std::vector<Box> ChildBoxes(std::string_view bytes, std::uint64_t begin, std::uint64_t end);

// The header of a box of `type` holding `payloadSize` bytes, in the form
// `form` where the size fits it (a box to the end stays one), else as a
// large one.
std::string BoxHeader(std::uint32_t type, std::uint64_t payloadSize, Box::SizeForm form = Box::SizeForm::Compact);

// Big-endian fields read one after the other from [at, end) of a box's
// bytes; an IsobmffError (DamagedItems) for a field that reaches past `end`.
class BoxFields {
public:
    BoxFields(std::string_view bytes, std::uint64_t at, std::uint64_t end);

    // An unsigned number of `size` bytes (0 to 8; 0 reads nothing and is 0).
    std::uint64_t Number(std::size_t size);
    // A text up to its terminating NUL, which is passed.
    std::string_view Text();
    void Skip(std::uint64_t count);
    std::uint64_t Position() const { return at_; }
    bool AtEnd() const { return at_ == end_; }

private:
    std::string_view bytes_;
    std::uint64_t at_;
    std::uint64_t end_;
};

// `value` as `size` big-endian bytes; the caller knows it fits.
std::string BigEndian(std::uint64_t value, std::size_t size);
// Whether `value` fits in `size` bytes.
bool FitsIn(std::uint64_t value, std::size_t size);

}  // namespace notaline
