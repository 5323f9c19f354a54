// SPDX-License-Identifier: MIT
#include "captions/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

// Spells raw bytes as text, two lowercase digits each with the high half first, the form the
// expected digests below are written in.
std::string Hex(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    // The byte must be unsigned: as a negative char, 0xd4 would shift to a negative index. As it
    // is, 0xd4 gives 13 and 4, so "d4".
    for (const unsigned char byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return hex;
}

// RFC 1321's test suite, and the lengths around the padding's edges (55, 56
// and 64 bytes), checked against md5sum.
TEST(Md5, GivesTheDigestsOfTheStandard)
{
    // Padding adds at least one byte and an 8-byte length: 55 + 1 + 8 fills one 64-byte block, 56
    // spills into a second.
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(1000, '\xff'), "23cc517ae5734b068e21c92920a5ee02"},
    };
    for (const auto& [data, digest] : cases)
        EXPECT_EQ(Hex(Md5Digest(data)), digest) << data.size() << " bytes";
}

}  // namespace
}  // namespace notaline
