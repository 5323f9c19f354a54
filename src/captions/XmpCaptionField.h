// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The dc:description of an XMP packet, as the XMP segment holds it after its
// identifier, the way exiftool reads XMP-dc:Description: the entry of its
// language alternatives for x-default, or with no language at all; the
// property's own text where a writer gave it as a plain value or as an
// attribute of its rdf:Description. Where a packet has it more than once the
// last counts. A packet in UTF-16 or UTF-32 is read as XMP allows
// (captions/XmpEncoding.h). None when there is no such entry. A CaptionError
// (DamagedXmp) when the packet is not well-formed XML.
std::optional<std::string> ReadXmpDescription(std::string_view packet);

// Bytes of the packet, [Begin, End).
struct XmlRange {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::string_view Name;  // of the element that lies there, as written
};

// Where a packet holds its description, for an edit that changes those
// bytes alone: as ReadXmpDescription reads it, and the places an edit needs.
// The views point into the packet.
struct XmpDescriptionPlace {
    std::optional<std::string> Text;  // what ReadXmpDescription gives
    // Whether the packet holds the description in the one form an edit in
    // place changes: at most one dc:description, a property of an
    // rdf:Description under rdf:RDF, whose rdf:Alt holds plain rdf:li items
    // with at most one for x-default. Anything else (a plain value, an
    // attribute, repeats) is left to a full rebuild.
    bool InPlace = true;
    std::string_view RdfPrefix;           // of rdf:RDF as written
    std::size_t Closing = 0;              // where its end tag begins
    std::string About;                    // the first rdf:Description's about
    std::optional<XmlRange> Property;     // the dc:description element
    std::string_view AlternativesPrefix;  // of its rdf:Alt as written
    std::size_t ItemsOpen = 0;            // just past the rdf:Alt start tag
    std::optional<XmlRange> DefaultItem;  // its x-default rdf:li
    int Items = 0;                        // the rdf:li items it has
};

// The description's place in a packet in UTF-8 (captions/XmpEncoding.h gives
// one of a packet in UTF-16 or UTF-32); a CaptionError (DamagedXmp) as
// ReadXmpDescription.
XmpDescriptionPlace LocateXmpDescription(std::string_view packet);

}  // namespace notaline
