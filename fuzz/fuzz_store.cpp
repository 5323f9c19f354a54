// SPDX-License-Identifier: MIT
// The comment store on arbitrary files: read the comment, then rewrite it
// with an arbitrary text. Input layout: two bytes, high first, give the
// text's length N, the next N bytes (or as many as there are) are the text
// and the rest is the file. N from FF00 up instead asks for a text of
// 65,533 - 128 + (N - FF00) letters, so both sides of the limit are tried.
//
// The oracle: a rewrite either refuses with an Error and leaves every byte
// as it was (and refuses exactly when the file is no JPEG, is cut inside its
// comment, or the text is over the limit), or the file afterwards is its
// first two bytes, the new segment (none for an empty text), and the old
// bytes with at most one comment segment taken out, in order; that segment
// is the one the read found, and the new file reads back as every byte of
// the text. Nothing is ever left beside the file.
#include "ScratchFolder.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace notaline;
using fuzz::Fail;

struct Input {
    std::string text;
    std::string file;
};

Input SplitInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2)
        return {{}, std::string(bytes)};
    const std::size_t length = static_cast<std::uint8_t>(bytes[0]) << 8 | static_cast<std::uint8_t>(bytes[1]);
    const std::string_view rest = bytes.substr(2);
    constexpr std::size_t NearTheLimit = 0xFF00;
    if (length >= NearTheLimit)
        return {std::string(MaxCommentPayload - 128 + (length - NearTheLimit), 'A'), std::string(rest)};
    const std::size_t textSize = std::min(length, rest.size());
    return {std::string(rest.substr(0, textSize)), std::string(rest.substr(textSize))};
}

// The new comment segment as the rewrite must put it after the first two
// bytes: none for an empty text.
std::string NewSegment(std::string_view payload)
{
    return payload.empty() ? std::string() : test::CommentSegment(payload);
}

std::size_t CommonPrefix(std::string_view a, std::string_view b)
{
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

std::size_t CommonSuffix(std::string_view a, std::string_view b)
{
    return static_cast<std::size_t>(std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

// Checks that `kept` is `old` with exactly the comment segment whose payload
// the read answered taken out (nothing taken out when it answered none), and
// every other byte in order.
void CheckOnlyTheOldCommentWasTakenOut(std::string_view old, std::string_view kept, const std::string& readPayload)
{
    if (kept.size() > old.size())
        Fail("the rewrite added bytes beyond the new segment");
    const std::size_t removed = old.size() - kept.size();
    if (removed == 0) {
        if (kept != old)
            Fail("bytes outside the comment segments changed");
        if (!readPayload.empty())
            Fail("the comment the read found was not replaced");
        return;
    }
    // The gap [start, start + removed) must be a comment segment whose
    // payload is what the read found, and the bytes around it must match.
    const std::size_t prefix = CommonPrefix(old, kept);
    const std::size_t suffix = CommonSuffix(old, kept);
    if (prefix + suffix < kept.size())
        Fail("bytes outside the comment segments changed or moved");
    const std::size_t firstStart = kept.size() > suffix ? kept.size() - suffix : 0;
    for (std::size_t start = firstStart; start <= std::min(prefix, kept.size()); ++start) {
        const std::string_view gap = old.substr(start, removed);
        if (gap.size() < 4 || gap[0] != '\xFF' || gap[1] != '\xFE')
            continue;
        const std::size_t length = static_cast<std::uint8_t>(gap[2]) << 8 | static_cast<std::uint8_t>(gap[3]);
        if (length + 2 == removed && gap.substr(4) == readPayload)
            return;
    }
    Fail("what the rewrite took out is not the comment segment the read found");
}

bool RefusalIsExpected(const Input& input, std::string_view payload, bool readFailed)
{
    // A JPEG begins with its start-of-image marker and the FF of the marker
    // that follows it; a rewrite refuses anything else.
    const bool isJpeg = input.file.starts_with("\xFF\xD8\xFF");
    return !isJpeg || readFailed || payload.size() > MaxCommentPayload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFile("photo.jpg");
    const Input input = SplitInput(data, size);
    const std::string_view payload = input.text;
    fuzz::WriteFileOrDie(path, input.file);

    std::string readPayload;
    bool readFailed = false;
    try {
        readPayload = ReadCommentPayload(path);
    } catch (const Error&) {
        readFailed = true;
    }

    bool refused = false;
    try {
        SavePhoto(path, input.text, {});
    } catch (const Error&) {
        refused = true;
    }
    const std::string after = fuzz::ReadFileOrDie(path);
    if (fuzz::ScratchNames() != std::vector<std::string>{"photo.jpg"})
        Fail("the rewrite left a file beside the photo");

    if (refused != RefusalIsExpected(input, payload, readFailed))
        Fail(refused ? "the rewrite refused a file it could have written" : "the rewrite wrote what it must refuse");
    if (refused) {
        if (after != input.file)
            Fail("a refused rewrite changed the file");
        return 0;
    }

    const std::string segment = NewSegment(payload);
    if (after.compare(0, 2, input.file, 0, 2) != 0 || after.compare(2, segment.size(), segment) != 0)
        Fail("the file does not begin with its first two bytes and the new segment");
    const std::string_view old = input.file;
    CheckOnlyTheOldCommentWasTakenOut(old.substr(2), std::string_view(after).substr(2 + segment.size()), readPayload);
    if (!payload.empty() && ReadCommentPayload(path) != payload)
        Fail("the new comment does not read back as the text");
    return 0;
}
