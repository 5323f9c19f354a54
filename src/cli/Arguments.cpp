// SPDX-License-Identifier: MIT
#include "cli/Arguments.h"

#include <algorithm>

namespace notaline::cli {

namespace {

// Sorts a command line into options, positionals and unknown options in one pass, then answers
// questions about the result. The parser moves a single index forward, and an option that needs a
// value takes the next argument through that same index. Unknown options are collected during
// parsing and raise an error only in a later check, while a missing value, or a value given to a
// flag, throws at once. Options are recorded by their long name, whichever form was typed.
const OptionSpec* FindLong(std::span<const OptionSpec> options, std::string_view name)
{
    const auto found = std::ranges::find(options, name, &OptionSpec::Long);
    return found == options.end() ? nullptr : &*found;
}

// An option without a letter holds 0, which cannot match, since no character inside an argument is
// NUL.
const OptionSpec* FindShort(std::span<const OptionSpec> options, char letter)
{
    const auto found = std::ranges::find(options, letter, &OptionSpec::Short);
    return found == options.end() ? nullptr : &*found;
}

// Walks the arguments once, left to right.
class Parser {
public:
    Parser(std::span<char* const> arguments, std::span<const OptionSpec> options)
        : arguments_(arguments), options_(options)
    {
    }

    ParsedArguments Parse()
    {
        while (next_ < arguments_.size()) {
            const std::string_view argument = arguments_[next_++];
            // Tested before the "--" prefix, which would otherwise take the bare "--" for a long
            // option with an unknown name.
            if (argument == "--")
                TakeRestAsPositionals();
            else if (argument.starts_with("--"))
                TakeLong(argument);
            else if (argument.size() > 1 && argument[0] == '-')
                TakeShorts(argument);
            else
                parsed_.Positionals.emplace_back(argument);
        }
        return std::move(parsed_);
    }

private:
    void TakeRestAsPositionals()
    {
        while (next_ < arguments_.size())
            parsed_.Positionals.emplace_back(arguments_[next_++]);
    }

    void TakeLong(std::string_view argument)
    {
        const std::size_t equals = argument.find('=');
        // Without "=", find gives npos and the name is the whole argument.
        const std::string_view name = argument.substr(0, equals);
        // Checked before the table, so help needs no entry there; "--help=x" asks for help too.
        if (name == "--help") {
            parsed_.Help = true;
            return;
        }
        const OptionSpec* option = FindLong(options_, name);
        if (option == nullptr) {
            // No value is taken for an unknown option, so an argument after it is sorted on its
            // own.
            parsed_.UnknownOptions.push_back({std::string(name), std::string(argument)});
            return;
        }
        // "--text=" gives the empty text: what follows is a PATH, never the
        // value of an option that looked as if it had one.
        if (equals != std::string_view::npos) {
            if (option->ValueName.empty())
                throw UsageError(std::string(name) + " takes no value");
            // Only the first "=" splits: "--text=a=b" gives the value "a=b".
            parsed_.Options.push_back({option->Long, std::string(argument.substr(equals + 1))});
            return;
        }
        TakeOption(*option);
    }

    void TakeShorts(std::string_view argument)
    {
        for (std::size_t at = 1; at < argument.size(); ++at) {
            if (argument[at] == 'h') {
                parsed_.Help = true;
                continue;
            }
            const OptionSpec* option = FindShort(options_, argument[at]);
            if (option == nullptr) {
                // The rest of the run is dropped, so "-dash.jpg" yields one unknown option, not
                // one per letter. Known flags before it stay recorded.
                parsed_.UnknownOptions.push_back({"-" + std::string(1, argument[at]), std::string(argument)});
                return;
            }
            // A value comes from the next argument, never from the rest of the run: if t takes a
            // value, "-tn x" gives t the value "x" and then reads n as a flag.
            TakeOption(*option);
        }
    }

    // A flag, or an option that takes the next argument as its value.
    void TakeOption(const OptionSpec& option)
    {
        if (option.ValueName.empty()) {
            parsed_.Options.push_back({option.Long, {}});
            return;
        }
        if (next_ == arguments_.size())
            throw UsageError(std::string(option.Long) + ": 1 required " + std::string(option.ValueName) + " missing");
        // Moving the index past the value keeps Parse from sorting it again, even when it looks
        // like an option. The recorded name is a view into the option table's text, which must
        // outlive the result.
        parsed_.Options.push_back({option.Long, arguments_[next_++]});
    }

    std::span<char* const> arguments_;
    std::span<const OptionSpec> options_;
    std::size_t next_ = 0;
    ParsedArguments parsed_;
};

}  // namespace

std::size_t ParsedArguments::Count(std::string_view option) const
{
    return static_cast<std::size_t>(std::ranges::count(Options, option, &Given::Long));
}

std::string ParsedArguments::Value(std::string_view option) const
{
    // Both forms count together, so a short and a long spelling of one option are two uses.
    const std::size_t count = Count(option);
    if (count > 1)
        throw UsageError(std::string(option) + ": At Most 1 required but received " + std::to_string(count));
    const auto given = std::ranges::find(Options, option, &Given::Long);
    // An option not given and one given an empty value both answer an empty string; Has tells them
    // apart.
    return given == Options.end() ? std::string() : given->Value;
}

ParsedArguments ParseArguments(std::span<char* const> arguments, std::span<const OptionSpec> options)
{
    return Parser(arguments, options).Parse();
}

void RequireArguments(const ParsedArguments& parsed, std::string_view name)
{
    // An empty string given as an argument still counts as one.
    if (parsed.Positionals.empty())
        throw UsageError(std::string(name) + " is required");
}

void RequireNotBoth(const ParsedArguments& parsed, std::string_view first, std::string_view second)
{
    if (parsed.Has(first) && parsed.Has(second))
        throw UsageError(std::string(first) + " excludes " + std::string(second));
}

void RequireKnownOptions(const ParsedArguments& parsed)
{
    if (parsed.UnknownOptions.empty())
        return;
    const ParsedArguments::Unknown& unknown = parsed.UnknownOptions.front();
    std::string message = "Unknown option: " + unknown.Option;
    // They differ for a run of short flags or an unknown long option with "=": "--bogus=1" is
    // reported as "--bogus (in --bogus=1)".
    if (unknown.Argument != unknown.Option)
        message += " (in " + unknown.Argument + ")";
    // "-dash.jpg" is more likely a photo than a run of flags.
    if (unknown.Argument.find_first_of("./") != std::string::npos)
        message += "; a PATH that begins with - goes after --, or as ./" + unknown.Argument;
    throw UsageError(message);
}

void RequireAtMostOne(const ParsedArguments& parsed, std::string_view name)
{
    if (parsed.Positionals.size() <= 1)
        return;
    std::string message = "Only one " + std::string(name) + " is taken; also given:";
    // Starts at the second positional, which exists because the size is at least 2 here.
    for (auto argument = parsed.Positionals.begin() + 1; argument != parsed.Positionals.end(); ++argument)
        message += " " + *argument;
    throw UsageError(message);
}

}  // namespace notaline::cli
