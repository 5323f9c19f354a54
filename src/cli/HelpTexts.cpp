// SPDX-License-Identifier: MIT
#include "cli/HelpTexts.h"

#include <algorithm>

namespace notaline::cli {

namespace {

// Help lines put the description at this column, as the program's help does.
constexpr std::size_t DescriptionColumn = 30;

// "  -r,--recursive    Walk each ..." with the description's further lines
// below its first; a name too long for its column has the description below.
std::string OptionLines(const OptionSpec& option)
{
    std::string line = "  ";
    // A Short of 0 means that the option has no one-letter form.
    if (option.Short != 0)
        line += std::string{'-', option.Short, ','};
    line += option.Long;
    if (!option.ValueName.empty())
        line += " " + std::string(option.ValueName);
    std::string lines;
    // The 1 is for the blank that must part name and description: 29 characters still fit on the
    // line, 30 move the description below.
    if (line.size() + 1 > DescriptionColumn) {
        lines = line + "\n";
        line.clear();
    }
    std::string_view help = option.Help;
    // The body runs at least once, so an option with an empty help text still gets its line.
    do {
        const std::size_t end = std::min(help.find('\n'), help.size());
        // Pads the name on the first round and makes a pure indent on later ones, when the line
        // starts empty.
        line.resize(DescriptionColumn, ' ');
        line += help.substr(0, end);
        lines += line + "\n";
        line.clear();
        // The limit keeps remove_prefix within the text, where going past the end is undefined.
        // For "ab\ncd" the first round drops 3 characters and leaves "cd"; the second drops 2, not
        // 3, and ends the loop.
        help.remove_prefix(std::min(end + 1, help.size()));
    } while (!help.empty());
    return lines;
}

std::string Usage(const CommandHelp& command)
{
    std::string usage(command.Usage);
    if (command.Saves)
        usage += SaveOptionsUsage;
    return usage;
}

}  // namespace

std::string HelpText(const CommandHelp& command, std::span<const OptionSpec> options)
{
    std::string help = std::string(command.Summary) + "\n" + Usage(command);
    help += "\nArguments:\n" + std::string(command.Operands);
    help += "\nOptions:\n  -h,--help                   Print this help message and exit\n";
    for (const OptionSpec& option : options)
        help += OptionLines(option);
    return help + "\n";
}

std::string UsageText(const CommandHelp& command)
{
    return Usage(command) + "\"notaline-cli " + std::string(command.Name) + " --help\" describes every option.\n";
}

std::string ProgramUsageText()
{
    std::string usage = "Usage: notaline-cli get [-r] [--json | --csv] [--decode] PATH...\n";
    // Each Usage must begin with "Usage: ", whose 7 characters are cut and replaced by as many
    // blanks, so the commands line up under the first. A command missing from this list is not
    // shown.
    for (const CommandHelp* command : {&SetHelp, &EditHelp, &RemoveHelp, &ImportHelp})
        usage += "       " + std::string(command->Usage.substr(7));
    return usage + "       notaline-cli --help | --version | COMMAND --help\n" + std::string(SaveOptionsUsage);
}

}  // namespace notaline::cli
