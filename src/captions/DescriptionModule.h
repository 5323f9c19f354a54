// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionError.h"
#include "captions/CaptionSegments.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The contract between the program and its description module, which
// rebuilds the caption segments through libexiv2. The module is loaded only
// when a description is written: libexiv2, its XMP toolkit and the shared
// C++ runtime it needs would cost every start of notaline-cli and the
// window about 15 ms, most of a `get`.
//
// The module exports one table of entries under DescriptionEntriesSymbol.
// Its entries never throw: what they would raise crosses as a value, since
// the program and the module may each carry a C++ runtime of their own.

inline constexpr char DescriptionModuleName[] = "notaline-description.so";
inline constexpr char DescriptionEntriesSymbol[] = "notaline_description_entries";
// Raised with every change to the table or to the types it carries; a
// module of another version is not called.
inline constexpr int DescriptionModuleVersion = 1;

// What a rewrite gave: the new segments, or why there are none.
struct DescriptionOutcome {
    CaptionSegments Segments;
    // The rewrite must not go ahead: what is wrong with the segments.
    std::optional<CaptionFault> Fault;
    // The rewrite failed in a way the segments do not explain (memory ran
    // out); the failure's own text. Empty when it did not.
    std::string Failure;
};

struct DescriptionEntries {
    int Version;
    // The segments with `text` (UTF-8) as the photo's description
    // (description/DescriptionSegments.h says how).
    DescriptionOutcome (*WithDescription)(const CaptionSegments& segments, std::string_view text) noexcept;
};

}  // namespace notaline
