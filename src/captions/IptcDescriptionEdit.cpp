// SPDX-License-Identifier: MIT
#include "captions/IptcDescriptionEdit.h"

#include "captions/IptcCaptionField.h"
#include "captions/PhotoshopResources.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace notaline {
namespace {

// The text cut to the limit without splitting a character.
std::string_view CutToLimit(std::string_view text)
{
    if (text.size() <= IptcCaptionLimit)
        return text;
    std::size_t end = IptcCaptionLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool Is(const IptcDataset& dataset, int record, int number)
{
    return dataset.Record == record && dataset.Number == number;
}

// A dataset of the standard form; its data is shorter than 32 KiB.
std::string Dataset(int record, int number, std::string_view data)
{
    return std::string{0x1C, static_cast<char>(record), static_cast<char>(number), static_cast<char>(data.size() >> 8),
                       static_cast<char>(data.size() & 0xFF)}
           + std::string(data);
}

// Bytes [Begin, End) of the block replaced by Bytes.
struct Splice {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::string Bytes;
};

// Where a new dataset goes: after the last one with a smaller record and
// number, else before the first.
std::size_t PlaceFor(const std::vector<IptcDataset>& datasets, int record, int number)
{
    std::size_t place = datasets.empty() ? 0 : datasets.front().Begin;
    for (const IptcDataset& dataset : datasets) {
        if (std::pair(dataset.Record, dataset.Number) < std::pair(record, number))
            place = dataset.End;
    }
    return place;
}

// Splices that set the one dataset to `data`, or take it out for none: the
// first where it stands becomes the new one, repeats go.
void SetDataset(const std::vector<IptcDataset>& datasets, int record, int number, std::optional<std::string_view> data,
                std::vector<Splice>& splices)
{
    bool placed = !data;
    for (const IptcDataset& dataset : datasets) {
        if (!Is(dataset, record, number))
            continue;
        splices.push_back({dataset.Begin, dataset.End, placed ? std::string() : Dataset(record, number, *data)});
        placed = true;
    }
    if (!placed) {
        const std::size_t place = PlaceFor(datasets, record, number);
        splices.push_back({place, place, Dataset(record, number, *data)});
    }
}

std::string Spliced(std::string_view block, std::vector<Splice> splices)
{
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.Begin < b.Begin; });
    std::string out;
    std::size_t copied = 0;
    for (const Splice& splice : splices) {
        out += block.substr(copied, splice.Begin - copied);
        out += splice.Bytes;
        copied = splice.End;
    }
    out += block.substr(copied);
    return out;
}

// Whether the last character set of the block, the one that counts, is UTF-8.
bool Utf8Declared(const std::vector<IptcDataset>& datasets)
{
    const auto last = std::find_if(datasets.rbegin(), datasets.rend(), [](const IptcDataset& dataset) {
        return Is(dataset, IptcEnvelopeRecord, IptcCharacterSetNumber);
    });
    return last != datasets.rend() && last->Data == IptcUtf8CharacterSet;
}

// Whether the block already holds the caption, once and readable as UTF-8.
bool Holds(const std::vector<IptcDataset>& datasets, std::string_view caption, bool utf8Declared)
{
    std::size_t captions = 0;
    bool same = false;
    for (const IptcDataset& dataset : datasets) {
        if (Is(dataset, IptcApplicationRecord, IptcCaptionNumber)) {
            ++captions;
            same = dataset.Data == caption;
        }
    }
    if (caption.empty())
        return captions == 0;
    return captions == 1 && same && (utf8Declared || IsAscii(caption));
}

}  // namespace

std::optional<std::string> PhotoshopWithDescription(const std::optional<std::string>& resources, std::string_view text)
{
    if (!resources)
        return resources;
    const std::optional<std::string_view> block = FindResource(ReadPhotoshopResources(*resources), IptcResource);
    if (!block)
        return resources;  // IPTC is written only where the photo has it already
    const std::vector<IptcDataset> datasets = ReadIptcDatasets(*block);
    const std::string_view caption = CutToLimit(text);
    const bool utf8Declared = Utf8Declared(datasets);
    if (Holds(datasets, caption, utf8Declared))
        return resources;

    std::vector<Splice> splices;
    if (!IsAscii(caption) && !utf8Declared)
        SetDataset(datasets, IptcEnvelopeRecord, IptcCharacterSetNumber, IptcUtf8CharacterSet, splices);
    SetDataset(datasets, IptcApplicationRecord, IptcCaptionNumber,
               caption.empty() ? std::nullopt : std::optional(caption), splices);
    return WithIptc(*resources, Spliced(*block, std::move(splices)));
}

}  // namespace notaline
