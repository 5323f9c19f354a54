// SPDX-License-Identifier: MIT
#pragma once

#include "core/OptionParser.h"

#include <span>
#include <string>
#include <string_view>

namespace notaline::cli {

// What --help and a command line that cannot be run show. A command's help
// is its summary, its usage, its operands and its options, each option as
// its table describes it (cli/CommandOptions.h).

inline constexpr std::string_view ProgramHelp =
    "Shows and changes the comment of JPEG files, one at a time or whole\n"
    "collections.\n"
    "Usage: notaline-cli [OPTIONS] COMMAND\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --version                   Print the program's version and exit\n"
    "\n"
    "Commands:\n"
    "  get                         Write the comment of each file to standard output\n"
    "  set                         Store a comment in each file\n"
    "  edit                        Edit the comment of a file in your editor\n"
    "  remove                      Remove every comment segment of each file\n"
    "  import                      Give each file listed in TABLE the table's comment\n"
    "\n"
    "notaline-cli COMMAND --help shows a command's options; see notaline-cli(1).\n";

// What a command's help and usage say besides its options.
struct CommandHelp {
    std::string_view Name;
    std::string_view Summary;   // its first line
    std::string_view Usage;     // "Usage: ..." lines
    std::string_view Operands;  // help lines for its operands
    bool Saves = true;          // it takes the SAVE-OPTIONS
};

inline constexpr std::string_view SaveOptionsUsage =
    "SAVE-OPTIONS: [-n] [--backup] [--keep-date] [--readonly | --writable] [-q | -v]\n";

inline constexpr std::string_view PathsHelp =
    "  PATH...                     JPEG files (.jpg .jpeg .jpe .jfif, in any letter\n"
    "                              case), or folders with -r. Every comment\n"
    "                              segment of a file is replaced or removed.\n";

inline constexpr CommandHelp GetHelp = {
    "get",
    "Write the comment of each file to standard output",
    "Usage: notaline-cli get [-r] [--json | --csv] [--decode] [--captions] PATH...\n",
    "  PATH...                     JPEG files (.jpg .jpeg .jpe .jfif, in any letter\n"
    "                              case), or folders with -r. The comment's bytes\n"
    "                              go out as they are; on a terminal, a comment\n"
    "                              that does not end its line gets a line break.\n",
    false,
};

inline constexpr CommandHelp SetHelp = {
    "set",
    "Store a comment in each file",
    "Usage: notaline-cli set [-r] [SAVE-OPTIONS] [--description]\n"
    "                        (--text TEXT | --from FILE | --from-description) PATH...\n",
    PathsHelp,
};

inline constexpr CommandHelp EditHelp = {
    "edit",
    "Edit the comment of a file in your editor ($VISUAL, $EDITOR or vi)",
    "Usage: notaline-cli edit [SAVE-OPTIONS] [--encoding ENCODING] FILE\n",
    "  FILE                        A JPEG file (.jpg .jpeg .jpe .jfif, in any letter\n"
    "                              case). Its comment opens in the editor as a\n"
    "                              temporary file in the locale's character set;\n"
    "                              it is saved when the editor ends well and the\n"
    "                              text changed. A line break the editor adds at\n"
    "                              the end is not kept. An empty text removes the\n"
    "                              comment.\n",
};

inline constexpr CommandHelp RemoveHelp = {
    "remove",
    "Remove every comment segment of each file",
    "Usage: notaline-cli remove [-r] [SAVE-OPTIONS] PATH...\n",
    PathsHelp,
};

inline constexpr CommandHelp ImportHelp = {
    "import",
    "Give each file listed in TABLE the table's comment",
    "Usage: notaline-cli import [SAVE-OPTIONS] [--json | --csv] [--description] TABLE\n",
    "  TABLE                       A table as get --json or --csv writes it (- is\n"
    "                              standard input), or exiftool; a CSV table may\n"
    "                              be split by semicolons or tabs, as spreadsheets\n"
    "                              save it. Each comment replaces every comment\n"
    "                              segment of its file; a row without one leaves\n"
    "                              its file as it is.\n",
};

// The help of a command with the options `options`.
std::string HelpText(const CommandHelp& command, std::span<const OptionSpec> options);

// What follows the message of a command line of `command` that cannot be
// run: its usage, and where to learn more.
std::string UsageText(const CommandHelp& command);

// The usage of every command, for a command line that names none.
std::string ProgramUsageText();

}  // namespace notaline::cli
