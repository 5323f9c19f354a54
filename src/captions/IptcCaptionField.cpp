// SPDX-License-Identifier: MIT
#include "captions/IptcCaptionField.h"

#include "captions/CaptionError.h"

namespace notaline {
namespace {

// The byte that begins every dataset.
constexpr char TagMarker = 0x1C;
// The smallest dataset: its marker, record, number and two bytes of length.
constexpr std::size_t HeaderSize = 5;
// The IPTC character set that announces UTF-8: ESC % G.
constexpr std::string_view Utf8CharacterSet = "\x1b%G";

struct DatasetId {
    int Record = 0;
    int Number = 0;
    bool operator==(const DatasetId&) const = default;
};
constexpr DatasetId CharacterSetId{1, 90};
constexpr DatasetId CaptionId{2, 120};

[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedIptc);
}

std::size_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::size_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

IptcCaption ReadIptcCaption(std::string_view block)
{
    IptcCaption caption;
    std::optional<std::string_view> characterSet;
    std::size_t at = 0;
    // Fewer bytes than a dataset and its first byte of data are padding.
    while (block.size() - at > HeaderSize) {
        if (block[at] != TagMarker) {
            ++at;
            continue;
        }
        const DatasetId id{static_cast<unsigned char>(block[at + 1]), static_cast<unsigned char>(block[at + 2])};
        std::size_t size = BigEndian(block, at + 3, 2);
        at += HeaderSize;
        // An extended dataset's length field holds the size of the length
        // that follows it.
        if (size & 0x8000) {
            const std::size_t lengthSize = size & 0x7FFF;
            if (lengthSize > 4 || lengthSize > block.size() - at)
                Damaged();
            size = BigEndian(block, at, lengthSize);
            at += lengthSize;
        }
        if (size > block.size() - at)
            Damaged();
        const std::string_view data = block.substr(at, size);
        if (id == CaptionId)
            caption.Text = std::string(data);
        if (id == CharacterSetId)
            characterSet = data;
        at += size;
    }
    caption.Utf8 = characterSet == Utf8CharacterSet;
    return caption;
}

}  // namespace notaline
