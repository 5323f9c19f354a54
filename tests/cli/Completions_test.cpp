// SPDX-License-Identifier: MIT
// The shell completions offer each command's options exactly as the parser
// takes them: an option added to the parser and not to a completion (or
// the other way round) fails here. Each shell is asked what it offers after
// "notaline-cli COMMAND -"; zsh, which has no way to ask outside a
// terminal, is asked what its completion hands to _arguments.
#include "cli/CommandOptions.h"
#include "support/CliProcess.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace notaline::test {
namespace {

using Offers = std::set<std::string>;

const std::string Completions = NOTALINE_COMPLETIONS;

Offers Lines(const std::string& text)
{
    Offers lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.insert(line.substr(0, line.find('\t')));  // fish adds a tab and the description
    }
    return lines;
}

Offers ParserOptions(const cli::CommandOptions& command)
{
    Offers options{"-h", "--help"};
    for (const OptionSpec& option : command.Options) {
        options.emplace(option.Long);
        if (option.Short != 0)
            options.insert(std::string{'-', option.Short});
    }
    return options;
}

Offers BashOffers(const std::string& command)
{
    return Lines(RunProgram({"bash", "-c",
                             "source \"$0\"; COMP_WORDS=(notaline-cli \"$1\" -); COMP_CWORD=2; _notaline_cli;"
                             " printf '%s\\n' \"${COMPREPLY[@]}\"",
                             Completions + "/notaline-cli.bash", command})
                     .Out);
}

Offers FishOffers(const std::string& command)
{
    return Lines(RunProgram({"fish", "-c", "source $argv[1]; complete -C\"notaline-cli $argv[2] -\"",
                             Completions + "/notaline-cli.fish", command})
                     .Out);
}

// The option names in the argument descriptions that the command's branch hands to
// _arguments (its second call; the first is the program's own): each is
// "(EXCLUDED)NAME[DESCRIPTION]..." or a positional ("*:...", "1:...").
Offers ZshOffers(const std::string& command)
{
    const std::string descriptions =
        RunProgram({"zsh", "-f", "-c",
                    "_arguments() { (( ++calls > 1 )) && printf '%s\\n' \"$@\"; return 1 }; words=($1); source $0",
                    Completions + "/_notaline-cli", command})
            .Out;
    Offers options;
    for (std::string description : Lines(descriptions)) {
        if (description.starts_with('('))
            description.erase(0, description.find(')') + 1);
        if (description.starts_with('-'))
            options.insert(description.substr(0, description.find_first_of("[:=")));
    }
    return options;
}

bool Installed(const std::string& shell)
{
    return RunProgram({"sh", "-c", "command -v \"$0\"", shell}).ExitCode == 0;
}

TEST(Completions, OfferEveryOptionOfTheParserAndNoOther)
{
    for (const cli::CommandOptions& command : cli::EveryCommandsOptions) {
        const std::string name(command.Name);
        SCOPED_TRACE(name);
        const Offers wanted = ParserOptions(command);
        EXPECT_EQ(BashOffers(name), wanted) << "bash";
        if (Installed("fish")) {
            EXPECT_EQ(FishOffers(name), wanted) << "fish";
        }
        if (Installed("zsh")) {
            EXPECT_EQ(ZshOffers(name), wanted) << "zsh";
        }
    }
    if (!Installed("fish") || !Installed("zsh"))
        GTEST_SKIP() << "fish or zsh is not installed: only bash was asked";
}

}  // namespace
}  // namespace notaline::test
