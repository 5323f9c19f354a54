// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionError.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The contract between the program and its description module, which
// rebuilds an XMP packet through libexiv2's XMP toolkit where the edit in
// place does not reach (captions/XmpDescriptionEdit.h). The module is loaded
// only then: libexiv2, its toolkit and the shared C++ runtime it needs would
// cost every start of notaline-cli and the window about 15 ms, most of a
// `get`, and a save of many photos as much again in the toolkit's parsing.
//
// The module exports one table of entries under DescriptionEntriesSymbol.
// Its entries never throw: what they would raise crosses as a value, since
// the program and the module may each carry a C++ runtime of their own.

inline constexpr char DescriptionModuleName[] = "notaline-description.so";
inline constexpr char DescriptionEntriesSymbol[] = "notaline_description_entries";
// Raised with every change to the table or to the types it carries; a
// module of another version is not called.
inline constexpr int DescriptionModuleVersion = 3;

// What a rebuild gave: the new packet, or why there is none.
struct DescriptionOutcome {
    std::optional<std::string> Packet;  // none where the packet goes
    // The rebuild must not go ahead: what is wrong with the packet.
    std::optional<CaptionFault> Fault;
    // The rebuild failed in a way the packet does not explain (memory ran
    // out); the failure's own text. Empty when it did not.
    std::string Failure;
};

struct DescriptionEntries {
    int Version;
    // The XMP packet with `text` (UTF-8) as its description
    // (description/XmpDescription.h says how).
    DescriptionOutcome (*XmpWithDescription)(const std::optional<std::string>& packet, std::string_view text) noexcept;
};

}  // namespace notaline
