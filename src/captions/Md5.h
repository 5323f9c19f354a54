// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// The 16 bytes of the MD5 digest (RFC 1321) of the data: the IPTC digest
// that Photoshop resources keep beside the IPTC, which tells whether a
// program changed the IPTC without the XMP. It is our own rather than a
// library's: loading one at every start cost `get` about a tenth of its time,
// for a digest that only photos with IPTC need.
std::string Md5Digest(std::string_view data);

}  // namespace notaline
