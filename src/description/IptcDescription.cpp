// SPDX-License-Identifier: MIT
#include "captions/CaptionError.h"
#include "captions/PhotoshopResources.h"
#include "description/DescriptionSegments.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>

namespace notaline {
namespace {

// Puts a description into the IPTC caption of a photo's Photoshop resources, and only where those
// already carry an IPTC block. The payload is the identifier followed by the resources: the IPTC
// one is found, decoded by Exiv2, given the new caption, encoded and put back among the others.
// The payload comes back unchanged where there is nothing to write.
constexpr const char* CaptionKey = "Iptc.Application2.Caption";
constexpr const char* CharacterSetKey = "Iptc.Envelope.CharacterSet";
constexpr std::string_view Utf8CharacterSet = "\x1b%G";
// IPTC's limit for a caption; longer text is cut, and readers take it whole
// from the XMP, which the same save writes.
constexpr std::size_t CaptionLimit = 2000;

// The text cut to the limit without splitting a character.
std::string_view CutToLimit(std::string_view text)
{
    if (text.size() <= CaptionLimit)
        return text;
    std::size_t end = CaptionLimit;
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut steps back to a byte
    // that begins one. With a two-byte character at 1999 and 2000, the end falls to 1999 and the
    // whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<std::string> PhotoshopWithDescription(const std::optional<std::string>& payload, std::string_view text)
{
    if (!payload)
        return payload;
    // The identifier is skipped, not compared, so the payload has to begin with it.
    const std::string_view block = std::string_view(*payload).substr(PhotoshopIdentifier.size());
    const std::optional<std::string_view> iptcBlock = FindResource(ReadPhotoshopResources(block), IptcResource);
    if (!iptcBlock)
        return payload;  // IPTC is written only where the photo has it already
    try {
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode(iptc, reinterpret_cast<const Exiv2::byte*>(iptcBlock->data()),
                                      static_cast<std::uint32_t>(iptcBlock->size()))
            != 0)
            throw CaptionError(CaptionFault::DamagedIptc);
        const std::string_view caption = CutToLimit(text);
        const auto current = iptc.findKey(Exiv2::IptcKey(CaptionKey));
        const bool has = current != iptc.end();
        // The comparison is with the cut text, so saving the same overlong text again changes
        // nothing.
        if (caption.empty() ? !has : has && current->toString() == caption)
            return payload;

        if (has)
            iptc.erase(current);
        if (!caption.empty()) {
            iptc[CaptionKey] = std::string(caption);
            const auto characterSet = iptc.findKey(Exiv2::IptcKey(CharacterSetKey));
            // An ASCII caption leaves the character set record as it is.
            if (!IsAscii(caption) && (characterSet == iptc.end() || characterSet->toString() != Utf8CharacterSet))
                iptc[CharacterSetKey] = std::string(Utf8CharacterSet);
        }
        const Exiv2::DataBuf encoded = Exiv2::IptcParser::encode(iptc);
        // This view points into the encoded buffer, which must live until the block is rebuilt.
        const std::string_view bytes(reinterpret_cast<const char*>(encoded.pData_), encoded.size_);
        std::string rebuilt = std::string(PhotoshopIdentifier) + WithIptc(block, bytes);
        RequireSegmentFits(rebuilt);
        return rebuilt;
    } catch (const Exiv2::AnyError&) {
        throw CaptionError(CaptionFault::DamagedIptc);
    }
}

}  // namespace notaline
