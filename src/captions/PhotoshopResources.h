// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// Photoshop image resources, as an APP13 segment holds them after its
// identifier: the IPTC block (0x0404) and the digest of it (0x0425) that
// tells a reader whether the IPTC was changed by a program that did not keep
// the XMP in step.
inline constexpr std::uint16_t IptcResource = 0x0404;
inline constexpr std::uint16_t IptcDigestResource = 0x0425;

struct PhotoshopResource {
    std::uint16_t Id = 0;
    std::size_t Begin = 0;  // where its signature begins
    std::string_view Data;  // its data, without the padding byte
    std::size_t End = 0;    // just past its padding
};

// The resources of the block, in order; a CaptionError (DamagedIptc) when one
// reaches past the end or has an unknown signature.
std::vector<PhotoshopResource> ReadPhotoshopResources(std::string_view block);

// The data of the first resource with the id; none when there is none.
std::optional<std::string_view> FindResource(const std::vector<PhotoshopResource>& resources, std::uint16_t id);

// The block with the IPTC resource's data replaced by `iptc` and the digest
// resource set to the MD5 of it (added right after the IPTC when there was
// none). Every other resource keeps its bytes.
std::string WithIptc(std::string_view block, std::string_view iptc);

}  // namespace notaline
