// SPDX-License-Identifier: MIT
#include "captions/IptcCaptionField.h"

#include "captions/CaptionError.h"

namespace notaline {
namespace {

// The byte that begins every dataset.
constexpr char TagMarker = 0x1C;
// The smallest dataset: its marker, record, number and two bytes of length.
constexpr std::size_t HeaderSize = 5;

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

std::vector<IptcDataset> ReadIptcDatasets(std::string_view block)
{
    std::vector<IptcDataset> datasets;
    std::size_t at = 0;
    // Fewer bytes than a dataset and its first byte of data are padding.
    while (block.size() - at > HeaderSize) {
        if (block[at] != TagMarker) {
            ++at;
            continue;
        }
        IptcDataset dataset;
        dataset.Record = static_cast<unsigned char>(block[at + 1]);
        dataset.Number = static_cast<unsigned char>(block[at + 2]);
        dataset.Begin = at;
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
        dataset.Data = block.substr(at, size);
        at += size;
        dataset.End = at;
        datasets.push_back(dataset);
    }
    return datasets;
}

IptcCaption ReadIptcCaption(std::string_view block)
{
    IptcCaption caption;
    std::optional<std::string_view> characterSet;
    for (const IptcDataset& dataset : ReadIptcDatasets(block)) {
        if (dataset.Record == IptcApplicationRecord && dataset.Number == IptcCaptionNumber)
            caption.Text = std::string(dataset.Data);
        if (dataset.Record == IptcEnvelopeRecord && dataset.Number == IptcCharacterSetNumber)
            characterSet = dataset.Data;
    }
    caption.Utf8 = characterSet == IptcUtf8CharacterSet;
    return caption;
}

}  // namespace notaline
