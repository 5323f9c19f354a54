// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Arguments.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace notaline::cli {

// The commands of notaline-cli and the options each one takes: what the
// parser accepts, and what the shell completions must offer (a test holds
// them to it). -h and --help are every command's, and not listed.

inline constexpr std::array GetOptions = {
    OptionSpec{"--recursive", 'r'},
    OptionSpec{"--json"},
    OptionSpec{"--csv"},
    OptionSpec{"--decode"},
};

// The options every command that saves takes.
inline constexpr std::array SaveOptionSpecs = {
    OptionSpec{"--dry-run", 'n'}, OptionSpec{"--backup"},   OptionSpec{"--keep-date"},
    OptionSpec{"--readonly"},     OptionSpec{"--writable"},
};

template <std::size_t Own>
constexpr std::array<OptionSpec, SaveOptionSpecs.size() + Own> WithSaveOptions(const std::array<OptionSpec, Own>& own)
{
    std::array<OptionSpec, SaveOptionSpecs.size() + Own> all{};
    std::ranges::copy(own, std::ranges::copy(SaveOptionSpecs, all.begin()).out);
    return all;
}

inline constexpr auto SetOptions = WithSaveOptions(std::array{
    OptionSpec{"--recursive", 'r'},
    OptionSpec{"--text", 0, "TEXT"},
    OptionSpec{"--from", 0, "FILE"},
    OptionSpec{"--encoding", 0, "ENCODING"},
});
inline constexpr auto RemoveOptions = WithSaveOptions(std::array{OptionSpec{"--recursive", 'r'}});
inline constexpr auto ImportOptions = WithSaveOptions(std::array{
    OptionSpec{"--json"},
    OptionSpec{"--csv"},
    OptionSpec{"--encoding", 0, "ENCODING"},
});

struct CommandOptions {
    std::string_view Name;
    std::span<const OptionSpec> Options;
};

inline constexpr std::array<CommandOptions, 4> EveryCommandsOptions = {{
    {"get", GetOptions},
    {"set", SetOptions},
    {"remove", RemoveOptions},
    {"import", ImportOptions},
}};

}  // namespace notaline::cli
