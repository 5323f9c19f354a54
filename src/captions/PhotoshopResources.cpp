// SPDX-License-Identifier: MIT
#include "captions/PhotoshopResources.h"

#include "captions/CaptionError.h"
#include "captions/Md5.h"

#include <algorithm>
#include <array>

namespace notaline {
namespace {

// The signatures that begin a resource; Photoshop writes 8BIM, other programs
// the rest.
constexpr std::array<std::string_view, 4> Signatures = {"8BIM", "PHUT", "AgHg", "DCSR"};

// The caller checks that the bytes lie inside the block; more than four would push the first ones
// out of the value.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Goes from the high byte down: 0x0425 in two bytes is appended as 04 25.
void AppendBigEndian(std::string& out, std::uint32_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// A resource with an empty name, the way Photoshop writes them.
std::string Resource(std::uint16_t id, std::string_view data)
{
    std::string out = "8BIM";
    AppendBigEndian(out, id, 2);
    out.append(2, '\0');  // the empty name, padded to an even length
    // The size leaves out the padding byte, which a reader works out from an odd size.
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedIptc);
}

}  // namespace

std::vector<PhotoshopResource> ReadPhotoshopResources(std::string_view block)
{
    std::vector<PhotoshopResource> resources;
    std::size_t at = 0;
    // Some writers pad the block's end with zero bytes.
    while (at + 4 <= block.size() && block.substr(at, 4) != std::string_view("\0\0\0\0", 4)) {
        PhotoshopResource resource;
        resource.Begin = at;
        if (std::find(Signatures.begin(), Signatures.end(), block.substr(at, 4)) == Signatures.end())
            Damaged();
        // Seven bytes cover the signature, the id and the name's length byte, all read before the
        // next check.
        if (at + 7 > block.size())
            Damaged();
        resource.Id = static_cast<std::uint16_t>(BigEndian(block, at + 4, 2));
        const std::size_t nameLength = static_cast<unsigned char>(block[at + 6]);
        // An empty name takes 2 bytes and a name of 3 takes 4, so `at` moves on by 8 or 10 to the
        // size field.
        at += 6 + ((nameLength + 2) & ~std::size_t{1});  // the name's length byte and text, padded to even
        // A long name can carry `at` past the end; stopping here also keeps the subtraction below
        // from wrapping.
        if (at + 4 > block.size())
            Damaged();
        const std::size_t size = BigEndian(block, at, 4);
        at += 4;
        if (size > block.size() - at)
            Damaged();
        resource.Data = block.substr(at, size);
        at += size + size % 2;
        // The last resource may lack its padding byte; without the limit, End would lie past the
        // block and WithIptc's final substr would throw.
        resource.End = std::min(at, block.size());
        resources.push_back(resource);
    }
    return resources;
}

std::optional<std::string_view> FindResource(const std::vector<PhotoshopResource>& resources, std::uint16_t id)
{
    for (const PhotoshopResource& resource : resources) {
        if (resource.Id == id)
            return resource.Data;
    }
    return std::nullopt;
}

// The block must already hold an IPTC resource, since none is added here; PhotoshopWithDescription
// makes sure of it first.
std::string WithIptc(std::string_view block, std::string_view iptc)
{
    const std::vector<PhotoshopResource> resources = ReadPhotoshopResources(block);
    // Settled before the loop, because an existing digest may stand after the IPTC and must not be
    // written twice.
    const bool hasDigest = FindResource(resources, IptcDigestResource).has_value();
    const std::string digest = Md5Digest(iptc);
    std::string out;
    std::size_t copied = 0;
    for (const PhotoshopResource& resource : resources) {
        if (resource.Id != IptcResource && resource.Id != IptcDigestResource)
            continue;
        // Copies what lies between the replaced resources unchanged, names and signatures
        // included.
        out += block.substr(copied, resource.Begin - copied);
        copied = resource.End;
        // An existing digest is replaced where it stands, so the order of the resources stays the
        // same.
        if (resource.Id == IptcDigestResource) {
            out += Resource(IptcDigestResource, digest);
            continue;
        }
        out += Resource(IptcResource, iptc);
        if (!hasDigest)
            out += Resource(IptcDigestResource, digest);
    }
    // The remainder includes any zero padding at which the reading stopped.
    out += block.substr(copied);
    return out;
}

}  // namespace notaline
