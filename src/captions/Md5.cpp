// SPDX-License-Identifier: MIT
#include "captions/Md5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace notaline {
namespace {

// The shift of each step, four per round.
constexpr std::array<int, 16> Shifts{7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// The additive constants: the integer part of 2^32 * |sin(i + 1)|.
constexpr std::array<std::uint32_t, 64> Sines{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

using State = std::array<std::uint32_t, 4>;

// Builds the word byte by byte, so neither the machine's byte order nor the alignment of `bytes`
// matters: 01 02 03 04 gives 0x04030201.
std::uint32_t LittleEndianWord(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16
           | std::uint32_t{bytes[3]} << 24;
}

// Mixes one block of 64 bytes into the state.
void MixBlock(State& state, const unsigned char* block)
{
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = LittleEndianWord(block + 4 * i);
    // Working copies: `state` must keep its old values until the sums after the loop.
    auto [a, b, c, d] = state;
    for (std::size_t step = 0; step < 64; ++step) {
        const std::size_t round = step / 16;
        std::uint32_t mixed = 0;
        std::size_t word = 0;
        switch (round) {
        case 0:
            // A bitwise choice: where b has a 1 the bit comes from c, elsewhere from d.
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            // Each round uses all 16 words once, in its own order; this one starts with words 1,
            // 6, 11, 0.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // The unsigned sum wraps at 2^32, as MD5 requires. Step 21 is in round 1 and takes
        // Shifts[5], a turn by 9 bits.
        const std::uint32_t rotated = std::rotl(a + mixed + Sines[step] + words[word], Shifts[round * 4 + step % 4]);
        // The order matters: each variable is copied on before it is overwritten, and b, already
        // saved in c, is added to last.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding to the earlier state chains the blocks, so they must be mixed in order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::string Md5Digest(std::string_view data)
{
    State state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The bytes that fill whole blocks: for 150 bytes this is 128, which leaves 22 for the tail.
    const std::size_t whole = data.size() / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64)
        MixBlock(state, bytes + at);

    // The rest, the bit 1, zeros up to 8 bytes short of a block's end, and
    // the length in bits, low byte first: one block or two.
    std::array<unsigned char, 128> tail{};
    // At most 63, so the marker byte 0x80 always fits behind the rest.
    const std::size_t rest = data.size() - whole;
    std::copy_n(bytes + whole, rest, tail.begin());
    tail[rest] = 0x80;
    // The marker and the length take 9 bytes: a rest of 55 just fills one block, while 56 needs a
    // second.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t at = 0; at < tailSize; at += 64)
        MixBlock(state, tail.data() + at);

    std::string digest(16, '\0');
    // Each state word is written low byte first: digest byte 5 is bits 8 to 15 of state[1].
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<char>(state[i / 4] >> (8 * (i % 4)));
    return digest;
}

}  // namespace notaline
