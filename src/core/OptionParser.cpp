// SPDX-License-Identifier: MIT
#include "core/OptionParser.h"

#include <algorithm>

namespace notaline {

namespace {

// Walks the arguments once, left to right, keeping the first thing wrong
// until the end: a help asked for after it still wins.
class Walker {
public:
    Walker(std::span<char* const> arguments, std::span<const OptionSpec> options, UnknownOptions unknown)
        : arguments_(arguments), options_(options), unknown_(unknown)
    {
    }

    ArgumentWalk Walk()
    {
        while (next_ < arguments_.size()) {
            const std::string_view argument = arguments_[next_++];
            if (argument == "--")
                TakeRestAsOperands();
            else if (argument.starts_with("--"))
                TakeLong(argument);
            else if (argument.size() > 1 && argument[0] == '-')
                TakeShorts(argument);
            else
                walk_.Operands.emplace_back(argument);
        }
        if (problem_ && !walk_.Help)
            throw UsageError(*problem_);
        return std::move(walk_);
    }

private:
    void TakeRestAsOperands()
    {
        while (next_ < arguments_.size())
            walk_.Operands.emplace_back(arguments_[next_++]);
    }

    void TakeLong(std::string_view argument)
    {
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--help") {
            walk_.Help = true;
            return;
        }
        const auto option = std::ranges::find(options_, name, &OptionSpec::Long);
        if (option == options_.end())
            return Unknown(name, argument);
        // "--text=" gives the empty text: what follows is an operand, never
        // the value of an option that looked as if it had one.
        if (equals == std::string_view::npos)
            return TakeOption(option);
        if (option->ValueName.empty())
            return Refuse(std::string(name) + " takes no value: write " + std::string(name) + " alone");
        Take(option, std::string(argument.substr(equals + 1)));
    }

    void TakeShorts(std::string_view argument)
    {
        for (std::size_t at = 1; at < argument.size(); ++at) {
            if (argument[at] == 'h') {
                walk_.Help = true;
                continue;
            }
            const auto option = std::ranges::find(options_, argument[at], &OptionSpec::Short);
            if (option == options_.end())
                return Unknown("-" + std::string(1, argument[at]), argument);
            TakeOption(option);
        }
    }

    // A flag, or an option that takes the next argument as its value.
    void TakeOption(std::span<const OptionSpec>::iterator option)
    {
        if (option->ValueName.empty())
            return Take(option, {});
        if (next_ == arguments_.size()) {
            const std::string name(option->Long);
            return Refuse(name + " is missing its " + std::string(option->ValueName) + ": write " + name + " "
                          + std::string(option->ValueName));
        }
        Take(option, arguments_[next_++]);
    }

    void Take(std::span<const OptionSpec>::iterator option, std::string value)
    {
        const auto index = static_cast<std::size_t>(option - options_.begin());
        for (const ArgumentWalk::Taken& taken : walk_.Options) {
            const OptionSpec& earlier = options_[taken.Option];
            if (taken.Option == index && !option->ValueName.empty())
                return Refuse(std::string(option->Long) + " is given twice: give it once");
            if (taken.Option != index && !option->Choice.empty() && earlier.Choice == option->Choice)
                return Refuse(std::string(earlier.Long) + " and " + std::string(option->Long)
                              + " exclude each other: give one of them");
        }
        walk_.Options.push_back({index, std::move(value)});
    }

    // An option the command does not have, as the user wrote it: "--bogus",
    // or the letter and the run of short flags it came in ("-d" from
    // "-dash.jpg"), whose other letters are passed over with it.
    void Unknown(std::string_view option, std::string_view argument)
    {
        if (unknown_ == UnknownOptions::Ignored)
            return;
        std::string message = "Unknown option: " + std::string(option);
        if (argument != option)
            message += " (in " + std::string(argument) + ")";
        // "-dash.jpg" is more likely a photo than a run of flags.
        if (argument.find_first_of("./") != std::string_view::npos)
            message += "; a PATH that begins with - goes after --, or as ./" + std::string(argument);
        Refuse(message);
    }

    void Refuse(std::string message)
    {
        if (!problem_)
            problem_ = std::move(message);
    }

    std::span<char* const> arguments_;
    std::span<const OptionSpec> options_;
    UnknownOptions unknown_;
    std::size_t next_ = 0;
    ArgumentWalk walk_;
    std::optional<std::string> problem_;
};

}  // namespace

ArgumentWalk WalkArguments(std::span<char* const> arguments, std::span<const OptionSpec> options,
                           UnknownOptions unknown)
{
    return Walker(arguments, options, unknown).Walk();
}

}  // namespace notaline
