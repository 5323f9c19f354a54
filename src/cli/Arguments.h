// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace notaline::cli {

// A command line that cannot be run; the message names what is wrong, and
// the program answers it with the short usage and exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One option of a command: its long name ("--json"), its short letter (0 for
// none) and, for an option that takes a value, the value's name as messages
// show it ("TEXT"); a flag has none.
struct OptionSpec {
    std::string_view Long;
    char Short = 0;
    std::string_view ValueName = {};
};

// A command's arguments, sorted out: the options given (by long name, with
// their values, in the order given), the other arguments, and the options
// the command does not have.
struct ParsedArguments {
    struct Given {
        std::string_view Long;
        std::string Value;
    };

    bool Help = false;
    std::vector<Given> Options;
    std::vector<std::string> Positionals;
    // Each as the user wrote it: "--bogus", or the letter and the run of
    // short flags it came in ("-d" from "-dash.jpg").
    struct Unknown {
        std::string Option;
        std::string Argument;
    };
    std::vector<Unknown> UnknownOptions;

    // How often the option was given.
    std::size_t Count(std::string_view option) const;
    // True when the option was given, for flags that may be repeated.
    bool Has(std::string_view option) const { return Count(option) > 0; }
    // The value of an option that may be given once; empty when it was not.
    // Raises a UsageError when it was given more than once.
    std::string Value(std::string_view option) const;
};

// Sorts out the arguments of one command, the way common option parsers do:
// -h and --help ask for help; a long option takes its value from "=VALUE"
// ("--text=" gives the empty text), else from the next argument, whatever
// that looks like; short flags may be run together ("-rn"); "--" ends the
// options, and "-" alone is an argument.
// Raises a UsageError for an option whose value is missing, or a flag given
// a value.
ParsedArguments ParseArguments(std::span<char* const> arguments, std::span<const OptionSpec> options);

// Raises "X is required" when the command got none of its NAME arguments.
void RequireArguments(const ParsedArguments& parsed, std::string_view name);
// Raises "A excludes B" when both were given.
void RequireNotBoth(const ParsedArguments& parsed, std::string_view first, std::string_view second);
// Raises "Unknown option: ..." for the first option the command does not
// have; one that looks like a file's name is told how to name such a file.
void RequireKnownOptions(const ParsedArguments& parsed);
// Raises "Only one NAME is taken; also given: ..." when the command got more
// than one of its NAME arguments.
void RequireAtMostOne(const ParsedArguments& parsed, std::string_view name);

}  // namespace notaline::cli
