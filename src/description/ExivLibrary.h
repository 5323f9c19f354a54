// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// Readies libexiv2 once, before any caption is built: its own
// logging is muted (a damaged photo is this program's to report, in its own
// words) and the XMP toolkit is started while only one thread runs it.
void PrepareExivLibrary();

}  // namespace notaline
