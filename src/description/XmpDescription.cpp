// SPDX-License-Identifier: MIT
#include "description/XmpDescription.h"

#include "captions/CaptionError.h"
#include "description/ExivLibrary.h"

#include <exiv2/exiv2.hpp>

namespace notaline {
namespace {

// Rebuilds an XMP packet around a new default-language description. The packet is decoded, the
// x-default entry is changed in a copy of the language alternatives, and that copy replaces the
// old property before everything is encoded again. Failures that Exiv2 reports, by return code or
// by exception, leave as DamagedXmp.
constexpr const char* DescriptionKey = "Xmp.dc.description";
constexpr const char* DefaultLanguage = "x-default";

Exiv2::XmpData Decode(const std::optional<std::string>& packet)
{
    // Without a packet the data stays empty, so a description can start a new one.
    Exiv2::XmpData xmp;
    if (packet && Exiv2::XmpParser::decode(xmp, *packet) != 0)
        throw CaptionError(CaptionFault::DamagedXmp);
    return xmp;
}

// The description's language alternatives; none yet when it has none.
Exiv2::LangAltValue Alternatives(const Exiv2::XmpData& xmp)
{
    const auto datum = xmp.findKey(Exiv2::XmpKey(DescriptionKey));
    if (datum != xmp.end()) {
        if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum->value()))
            return *alternatives;
        throw CaptionError(CaptionFault::DamagedXmp);  // a description that is no language alternative
    }
    return {};
}

}  // namespace

std::optional<std::string> XmpRebuiltWithDescription(const std::optional<std::string>& packet, std::string_view text)
{
    PrepareExivLibrary();
    try {
        Exiv2::XmpData xmp = Decode(packet);
        Exiv2::LangAltValue alternatives = Alternatives(xmp);
        const auto current = alternatives.value_.find(DefaultLanguage);
        const bool has = current != alternatives.value_.end();
        // An entry that already matches returns the packet byte for byte, without encoding it
        // again.
        if (text.empty() ? !has : has && current->second == text)
            return packet;

        // An empty text gets here only when the entry exists, so the iterator is valid to erase.
        if (text.empty())
            alternatives.value_.erase(current);
        else
            alternatives.value_[DefaultLanguage] = std::string(text);
        const auto datum = xmp.findKey(Exiv2::XmpKey(DescriptionKey));
        // The old property goes first, or the packet would hold two. With x-default and a German
        // entry, an empty text keeps the German one; with x-default alone the property stays out.
        if (datum != xmp.end())
            xmp.erase(datum);
        if (!alternatives.value_.empty())
            xmp.add(Exiv2::XmpKey(DescriptionKey), &alternatives);
        if (xmp.empty())
            return std::nullopt;

        std::string rebuilt;
        if (Exiv2::XmpParser::encode(rebuilt, xmp, Exiv2::XmpParser::useCompactFormat) != 0)
            throw CaptionError(CaptionFault::DamagedXmp);
        return rebuilt;
    } catch (const Exiv2::AnyError&) {
        throw CaptionError(CaptionFault::DamagedXmp);
    }
}

}  // namespace notaline
