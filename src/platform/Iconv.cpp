// SPDX-License-Identifier: MIT
#include "platform/Iconv.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace notaline {

void Iconv::Closer::operator()(iconv_t handle) const
{
    (void)iconv_close(handle);  // cannot fail for a handle iconv_open gave
}

std::optional<Iconv> Iconv::Open(const std::string& to, const std::string& from)
{
    const iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    return Iconv(handle);
}

Iconv::Result Iconv::Convert(std::string_view input, Substitute substitute) const
{
    // Forget the shift state a previous conversion may have left behind; a
    // reset has nothing to convert and so nothing to fail at.
    (void)iconv(handle_.get(), nullptr, nullptr, nullptr, nullptr);

    Result result;
    std::array<char, 4096> chunk;
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct; it only reads
    std::size_t inLeft = input.size();
    for (;;) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const bool flushing = inLeft == 0;
        const std::size_t converted = flushing ? iconv(handle_.get(), nullptr, nullptr, &out, &outLeft)
                                               : iconv(handle_.get(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        result.output.append(chunk.data(), static_cast<std::size_t>(out - chunk.data()));
        if (converted != static_cast<std::size_t>(-1)) {
            result.inexact += converted;
            if (flushing)
                return result;
            continue;
        }
        if (error == E2BIG)
            continue;  // the chunk is full: go on with an empty one
        if (flushing || !substitute) {
            result.stop = !flushing && error == EINVAL ? Stop::Truncated : Stop::Unconvertible;
            return result;
        }
        const std::size_t passed = std::min(substitute(result.output, std::string_view(in, inLeft)), inLeft);
        in += passed;
        inLeft -= passed;
    }
}

}  // namespace notaline
