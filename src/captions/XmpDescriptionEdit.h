// SPDX-License-Identifier: MIT
#pragma once

#include "captions/XmpCaptionField.h"

#include <string>
#include <string_view>

namespace notaline {

// Whether the text can be written into a packet by the edits below: UTF-8
// with no character XML forbids. Anything else is left to the description
// module's rebuild.
bool XmpTextWritable(std::string_view text);

// The packet with `text` as its x-default dc:description, changed where
// `place` (found in this packet, InPlace) says and nowhere else, so that
// every other property keeps its bytes: the x-default item rewritten, or
// added first to the alternatives, or a new rdf:Description holding the
// property before the end of rdf:RDF. An empty text takes the item out, and
// the property where it was its only item.
std::string XmpEditedInPlace(std::string_view packet, const XmpDescriptionPlace& place, std::string_view text);

// A packet that holds `text` as its description alone, for a photo with no XMP.
std::string NewXmpPacket(std::string_view text);

}  // namespace notaline
