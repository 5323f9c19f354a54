// SPDX-License-Identifier: MIT
#include "captions/XmpDescriptionEdit.h"

#include "captions/XmpCaptionField.h"
#include "captions/XmpEncoding.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace notaline {
namespace {

// Sets or removes the x-default dc:description of an XMP packet by splicing bytes at known places.
// XmpPacketEditedInPlace checks the text, turns a wide packet into UTF-8, has LocateXmpDescription
// find the ranges and passes them to XmpEditedInPlace, which cuts or inserts through Replaced.
// Without a stored packet, NewXmpPacket builds one. A result of none means either that the edit
// cannot be made in place or that there is neither a packet nor a text to store.
constexpr std::string_view DcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view RdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// Characters as XML content; a carriage return as a reference, since a
// reader turns a bare one into a line feed.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Needed because rdf:about is written through here too, inside double quotes.
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Qualified(std::string_view prefix, std::string_view local)
{
    return std::string(prefix) + ":" + std::string(local);
}

std::string Item(std::string_view name, std::string_view text)
{
    return "<" + std::string(name) + " xml:lang=\"x-default\">" + Escaped(text) + "</" + std::string(name) + ">";
}

// An rdf:Description of the packet's resource that holds the description.
std::string DescriptionResource(std::string_view rdf, std::string_view about, std::string_view text)
{
    // Takes the packet's own prefix for RDF but declares dc itself, so it does not depend on what
    // the packet binds dc to.
    const std::string description = Qualified(rdf, "Description");
    const std::string alternatives = Qualified(rdf, "Alt");
    return "<" + description + " " + Qualified(rdf, "about") + "=\"" + Escaped(about) + "\" xmlns:dc=\""
           + std::string(DcNamespace) + "\"><dc:description><" + alternatives + ">" + Item(Qualified(rdf, "li"), text)
           + "</" + alternatives + "></dc:description></" + description + ">";
}

std::string Replaced(std::string_view packet, std::size_t begin, std::size_t end, std::string_view with)
{
    // An equal `begin` and `end` insert, and an empty `with` deletes: "abcd" with 1, 3 and "X"
    // gives "aXd".
    std::string out;
    out.reserve(packet.size() + with.size());
    out += packet.substr(0, begin);
    out += with;
    out += packet.substr(end);
    return out;
}

// Whether the text can be written into a packet here: UTF-8 with no
// character XML forbids.
bool XmpTextWritable(std::string_view text)
{
    const bool forbidden = std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes of multi-byte characters are negative and would count as
        // below 0x20 without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    // U+FFFE and U+FFFF are no XML characters either.
    return !forbidden && text.find("\xEF\xBF\xBE") == std::string_view::npos
           && text.find("\xEF\xBF\xBF") == std::string_view::npos && IsValidUtf8(text);
}

// The packet with the text where `place`, found in it, says.
std::string XmpEditedInPlace(std::string_view packet, const XmpDescriptionPlace& place, std::string_view text)
{
    if (text.empty()) {
        if (!place.DefaultItem)
            return std::string(packet);
        // Removing the only item would leave an empty rdf:Alt behind, so the whole property goes;
        // with other languages present, just the default item does.
        const XmlRange& removed = place.Items == 1 ? *place.Property : *place.DefaultItem;
        return Replaced(packet, removed.Begin, removed.End, {});
    }
    if (place.DefaultItem)
        return Replaced(packet, place.DefaultItem->Begin, place.DefaultItem->End, Item(place.DefaultItem->Name, text));
    // Inserted right behind the rdf:Alt start tag, which puts x-default ahead of the other
    // languages.
    if (place.Property)
        return Replaced(packet, place.ItemsOpen, place.ItemsOpen,
                        Item(Qualified(place.AlternativesPrefix, "li"), text));
    // Closing is where the rdf:RDF end tag begins, so the new resource becomes its last child.
    return Replaced(packet, place.Closing, place.Closing, DescriptionResource(place.RdfPrefix, place.About, text));
}

// A packet that holds the text as its description alone.
std::string NewXmpPacket(std::string_view text)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\""
           + std::string(RdfNamespace) + "\">" + DescriptionResource("rdf", "", text)
           + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

}  // namespace

std::optional<std::string> XmpPacketEditedInPlace(const std::optional<std::string>& stored, std::string_view text)
{
    if (!XmpTextWritable(text))
        return std::nullopt;
    if (!stored)
        return text.empty() ? std::nullopt : std::optional(NewXmpPacket(text));
    // Must outlive `packet` and `place`, whose views may point into it.
    const std::optional<std::string> utf8 = WidePacketAsUtf8(*stored);
    const std::string_view packet = utf8 ? std::string_view(*utf8) : std::string_view(*stored);
    const XmpDescriptionPlace place = LocateXmpDescription(packet);
    if (!place.InPlace)
        return std::nullopt;
    // An empty text asks for removal, already met when no description was found. An item that is
    // present but empty still has a Text, so it goes on to be removed. Returning `stored` also
    // keeps a wide packet in its own encoding, whereas an edited one comes out in UTF-8.
    if (text.empty() ? !place.Text : place.Text == text)
        return stored;
    return XmpEditedInPlace(packet, place, text);
}

}  // namespace notaline
