// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace notaline {

// One conversion of the C library's iconv, from one character set to another,
// opened once and run any number of times. The character sets' code in
// platform (CodePage, WindowsCodePage) all goes through it.
class Iconv {
public:
    // Nothing when iconv knows no such conversion.
    static std::optional<Iconv> Open(const std::string& to, const std::string& from);

    // Why a conversion stopped before the end of its input.
    enum class Stop {
        Unconvertible,  // input that forms no character of the set, or one the other set lacks
        Truncated,      // input that ends inside a character
    };
    struct Result {
        std::string output;
        // How many characters iconv converted only approximately (a
        // transliteration, say).
        std::size_t inexact = 0;
        // Set when the conversion did not run to the end of its input.
        std::optional<Stop> stop;
    };
    // Appends a stand-in for the input at the start of `rest`, which the
    // conversion could not convert, and says how many bytes of it to pass.
    using Substitute = std::size_t (*)(std::string& output, std::string_view rest);

    // The whole input converted, the shift state reset before and flushed
    // after. Where iconv cannot go on, `substitute` stands in for the input
    // and the conversion goes on behind it; without one, it ends there.
    // Not for use by two threads at once: iconv keeps its state in the handle.
    Result Convert(std::string_view input, Substitute substitute = nullptr) const;

private:
    struct Closer {
        void operator()(iconv_t handle) const;
    };
    using Handle = std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer>;

    explicit Iconv(iconv_t handle) : handle_(handle) {}

    Handle handle_;
};

}  // namespace notaline
