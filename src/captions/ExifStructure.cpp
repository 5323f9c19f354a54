// SPDX-License-Identifier: MIT
#include "captions/ExifStructure.h"

#include "captions/CaptionError.h"

namespace notaline {
namespace {

// Turns the TIFF reader's optional results into plain values for the caption code, so callers need
// no checks of their own: a missing byte order, directory or value ends in the one CaptionError
// thrown here.
[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedExif);
}

}  // namespace

TiffByteOrder ExifByteOrder(std::string_view tiff)
{
    const std::optional<TiffByteOrder> order = TiffByteOrderOf(tiff);
    if (!order)
        Damaged();
    return *order;
}

TiffIfd WholeIfd(std::string_view tiff, std::optional<std::uint32_t> offset, const TiffByteOrder& order)
{
    std::optional<TiffIfd> ifd = offset ? ReadTiffIfd(tiff, *offset, order) : std::nullopt;
    if (!ifd || !ifd->Whole())
        Damaged();
    return std::move(*ifd);
}

TiffIfd WholeIfd0(std::string_view tiff, const TiffByteOrder& order)
{
    // IFD0's offset stands in bytes 4 to 7 of the header; WholeIfd rejects it when absent.
    return WholeIfd(tiff, order.Read(tiff, 4, 4), order);
}

std::string_view ExifValue(std::string_view tiff, const TiffEntry& entry)
{
    const std::optional<std::string_view> value = TiffValue(tiff, entry);
    if (!value)
        Damaged();
    return *value;
}

}  // namespace notaline
