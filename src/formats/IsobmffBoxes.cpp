// SPDX-License-Identifier: MIT
#include "formats/IsobmffBoxes.h"

#include "formats/IsobmffError.h"

#include <limits>

namespace notaline {
namespace {

// Turns the bytes of ISO base media files into box extents and fields, and numbers back into
// bytes. ChildBoxes walks a range and has DecodeBoxHeader check each header against the range's
// end, while BoxFields reads inside a box with a cursor that moves only once its bounds check has
// passed. Broken box structure throws DamagedBox, broken fields DamagedItems.
constexpr std::size_t CompactHeader = 8;

// Checks no bounds: the caller makes sure that `bytes` holds `size` bytes.
std::uint64_t ReadBigEndian(std::string_view bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace

Box DecodeBoxHeader(std::string_view head, std::uint64_t at, std::uint64_t limit)
{
    // `limit < at` is tested before the subtraction, which would wrap around on unsigned numbers.
    if (head.size() < CompactHeader || limit < at || limit - at < CompactHeader)
        throw IsobmffError(IsobmffFault::DamagedBox);
    Box box;
    box.Begin = at;
    box.Type = static_cast<std::uint32_t>(ReadBigEndian(head.substr(4), 4));
    const std::uint64_t size = ReadBigEndian(head, 4);
    if (size == 0) {
        box.Form = Box::SizeForm::ToEnd;
        box.Payload = at + CompactHeader;
        box.End = limit;
        return box;
    }
    std::uint64_t whole = size;
    std::uint64_t header = CompactHeader;
    if (size == 1) {
        if (head.size() < LargestBoxHeader || limit - at < LargestBoxHeader)
            throw IsobmffError(IsobmffFault::DamagedBox);
        box.Form = Box::SizeForm::Large;
        whole = ReadBigEndian(head.substr(CompactHeader), 8);
        header = LargestBoxHeader;
    }
    // Compared with the room left, since `at + whole` could overflow with a 64-bit size. At 100
    // with limit 120, a size of 24 exceeds the 20 bytes left and throws.
    if (whole < header || whole > limit - at)
        throw IsobmffError(IsobmffFault::DamagedBox);
    box.Payload = at + header;
    box.End = at + whole;
    return box;
}

std::vector<Box> ChildBoxes(std::string_view bytes, std::uint64_t begin, std::uint64_t end)
{
    if (end > bytes.size() || begin > end)
        throw IsobmffError(IsobmffFault::DamagedBox);
    std::vector<Box> boxes;
    for (std::uint64_t at = begin; at < end;) {
        // The slice may reach past `end` into a neighbouring box; passing `end` as the limit
        // rejects a header that crosses it.
        boxes.push_back(DecodeBoxHeader(bytes.substr(at, LargestBoxHeader), at, end));
        at = boxes.back().End;
    }
    return boxes;
}

std::string BoxHeader(std::uint32_t type, std::uint64_t payloadSize, Box::SizeForm form)
{
    if (form == Box::SizeForm::ToEnd)
        return BigEndian(0, 4) + BigEndian(type, 4);
    // The largest compact payload is 4294967287 bytes; one more takes the large form.
    if (form == Box::SizeForm::Compact && payloadSize <= std::numeric_limits<std::uint32_t>::max() - CompactHeader)
        return BigEndian(payloadSize + CompactHeader, 4) + BigEndian(type, 4);
    return BigEndian(1, 4) + BigEndian(type, 4) + BigEndian(payloadSize + LargestBoxHeader, 8);
}

BoxFields::BoxFields(std::string_view bytes, std::uint64_t at, std::uint64_t end) : bytes_(bytes), at_(at), end_(end)
{
    // Establishes at_ <= end_, which keeps every later `end_ - at_` from wrapping.
    if (end > bytes.size() || at > end)
        throw IsobmffError(IsobmffFault::DamagedItems);
}

std::uint64_t BoxFields::Number(std::size_t size)
{
    if (size > 8 || end_ - at_ < size)
        throw IsobmffError(IsobmffFault::DamagedItems);
    const std::uint64_t value = ReadBigEndian(bytes_.substr(at_), size);
    at_ += size;
    return value;
}

std::string_view BoxFields::Text()
{
    // Cut at end_, so that a NUL beyond the range never ends the text.
    const std::string_view rest = bytes_.substr(at_, end_ - at_);
    const std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos)
        throw IsobmffError(IsobmffFault::DamagedItems);
    at_ += nul + 1;
    return rest.substr(0, nul);
}

void BoxFields::Skip(std::uint64_t count)
{
    if (end_ - at_ < count)
        throw IsobmffError(IsobmffFault::DamagedItems);
    at_ += count;
}

std::string BigEndian(std::uint64_t value, std::size_t size)
{
    std::string bytes(size, '\0');
    // Fills from the last byte back: 258 in two bytes gives 01 02. Higher bytes that do not fit
    // are dropped silently.
    for (std::size_t i = size; i-- > 0; value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
    return bytes;
}

bool FitsIn(std::uint64_t value, std::size_t size)
{
    // Sizes from 8 up are answered first, because shifting a 64-bit value by 64 is undefined.
    return size >= 8 || value >> (8 * size) == 0;
}

}  // namespace notaline
