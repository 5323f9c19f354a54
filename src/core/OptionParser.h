// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The command-line parser of both programs. It is our own and small: a
// general option library brings the C++ streams and the locale they build
// into every start, which alone costs `get` about as much as the whole of
// rdjpgcom (docs/BENCHMARKS.md, "The start of `get`").
//
// A command describes its options once, in a table of Option entries that
// say where each one goes in the command's own plain struct of fields;
// ParseArguments fills that struct, and the command reads its fields. To add
// an option: add its field to the struct (a bool for a flag, an
// std::optional<std::string> for an option with a value) and one entry to the
// table. Options that exclude each other name the same Choice.
namespace notaline {

// A command line that cannot be run; the message names the option at fault
// and what to do, and the program answers it with its usage, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What every command's fields hold besides its options.
struct CommandArguments {
    bool Help = false;                  // -h or --help, anywhere before "--"
    std::vector<std::string> Operands;  // the arguments that are no options, in order
};

// One option of the command whose fields are `Fields` (a CommandArguments).
// Exactly one of Flag and Value is set.
template <class Fields>
struct Option {
    std::string_view Long;  // "--json"
    char Short = 0;         // 'r' for -r; 0 for none
    // A flag: the field that becomes true when it is given (a repeat is harmless).
    bool Fields::*Flag = nullptr;
    // An option with a value: the field that holds it; given twice is an error.
    std::optional<std::string> Fields::*Value = nullptr;
    std::string_view ValueName = {};  // the value as help and messages show it ("TEXT")
    // Options of one choice exclude each other ("--json" and "--csv").
    std::string_view Choice = {};
    // What --help says of it: lines of at most 50 columns, split by '\n'.
    std::string_view Help = {};
};

// An option without its field, whatever its command: what the walk over the
// arguments, the help and the completions' test see of it.
struct OptionSpec {
    std::string_view Long;
    char Short = 0;
    std::string_view ValueName = {};  // empty for a flag
    std::string_view Choice = {};
    std::string_view Help = {};
};

template <class Fields, std::size_t Count>
constexpr std::array<OptionSpec, Count> SpecsOf(const std::array<Option<Fields>, Count>& options)
{
    std::array<OptionSpec, Count> names{};
    for (std::size_t i = 0; i < Count; ++i)
        names[i] = {options[i].Long, options[i].Short, options[i].ValueName, options[i].Choice, options[i].Help};
    return names;
}

// What to do with an option the command does not have: refuse it, or pass
// it over (the window leaves Qt's own options to Qt).
enum class UnknownOptions { Refused, Ignored };

// The arguments sorted out, before they go into a command's fields.
struct ArgumentWalk {
    struct Taken {
        std::size_t Option;  // its place in the table
        std::string Value;   // empty for a flag
    };
    bool Help = false;
    std::vector<Taken> Options;
    std::vector<std::string> Operands;
};

// Sorts out the arguments of one command, the way common option parsers do:
// -h and --help ask for help; a long option takes its value from "=VALUE"
// ("--text=" gives the empty text), else from the next argument, whatever
// that looks like; short flags may be run together ("-rn"); "--" ends the
// options, and "-" alone is an operand.
// Raises a UsageError for the first thing wrong, unless help was asked for:
// an option whose value is missing, a flag given a value, an option with a
// value given twice, two options of one choice, and (when refused) an
// option the command does not have; one that looks like a file's name is
// told how to name such a file.
ArgumentWalk WalkArguments(std::span<char* const> arguments, std::span<const OptionSpec> options,
                           UnknownOptions unknown);

// The command's fields from its arguments and its table of options.
template <class Fields, std::size_t Count>
Fields ParseArguments(std::span<char* const> arguments, const std::array<Option<Fields>, Count>& options,
                      UnknownOptions unknown = UnknownOptions::Refused)
{
    const std::array<OptionSpec, Count> names = SpecsOf(options);
    ArgumentWalk walk = WalkArguments(arguments, names, unknown);
    Fields fields;
    fields.Help = walk.Help;
    fields.Operands = std::move(walk.Operands);
    for (ArgumentWalk::Taken& taken : walk.Options) {
        const Option<Fields>& option = options[taken.Option];
        if (option.Value != nullptr)
            fields.*option.Value = std::move(taken.Value);
        else
            fields.*option.Flag = true;
    }
    return fields;
}

}  // namespace notaline
