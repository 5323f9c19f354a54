// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace notaline::cli {

// What --help shows for the program and for each command. A command's help
// is its pieces one after the other; the pieces that several commands show
// are written once.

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
    "  remove                      Remove every comment segment of each file\n"
    "  import                      Give each file listed in TABLE the table's comment\n"
    "\n"
    "notaline-cli COMMAND --help shows a command's options; see notaline-cli(1).\n";

inline constexpr std::string_view PathsHelp =
    "\n"
    "Positionals:\n"
    "  PATH ... REQUIRED           JPEG files (.jpg), or folders with -r\n";

inline constexpr std::string_view OptionsHelp =
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n";

inline constexpr std::string_view RecursiveHelp =
    "  -r,--recursive              Walk each folder among the PATHs, taking the\n"
    "                              .jpg files below it\n";

// The options of every command that saves.
inline constexpr std::string_view SaveOptionsHelp =
    "  -n,--dry-run                List each file that would change, and change none\n"
    "  --backup                    Keep a copy of each file as FILE.bak first (an\n"
    "                              existing copy is kept)\n"
    "  --keep-date                 Keep each file's modification time\n"
    "  --readonly Excludes: --writable\n"
    "                              Leave each file read-only\n"
    "  --writable Excludes: --readonly\n"
    "                              Leave each file writable\n";

// The option of `set` and `import` that chooses how the text is stored.
inline constexpr std::string_view EncodingHelp =
    "  --encoding ENCODING         Store the comment in utf-8, or in a Windows code\n"
    "                              page (cp1251, ...). Without it, a comment in the\n"
    "                              legacy code page stays in it where the new text\n"
    "                              fits, as in the window; any other is stored as\n"
    "                              given\n";

inline constexpr std::array<std::string_view, 5> GetHelp = {
    "Write the comment of each file to standard output\n"
    "Usage: notaline-cli get [OPTIONS] PATH...\n",
    PathsHelp,
    OptionsHelp,
    RecursiveHelp,
    "  --json Excludes: --csv      Write a JSON table, as exiftool -json does\n"
    "  --csv Excludes: --json      Write a CSV table, as exiftool -csv does\n"
    "  --decode                    Show each comment in the locale's character set,\n"
    "                              read as UTF-8 when it is valid UTF-8, else in the\n"
    "                              Windows code page of the locale's language\n"
    "                              (tables keep the bytes)\n"
    "\n",
};

inline constexpr std::array<std::string_view, 7> SetHelp = {
    "Store a comment in each file\n"
    "Usage: notaline-cli set [OPTIONS] PATH...\n",
    PathsHelp,
    OptionsHelp,
    SaveOptionsHelp,
    RecursiveHelp,
    EncodingHelp,
    "[Option Group: comment]\n"
    "  Where the comment comes from\n"
    "  [Exactly 1 of the following options is required]\n"
    "  Options:\n"
    "    --text TEXT               The comment's bytes\n"
    "    --from FILE               A file holding the comment's bytes (- is\n"
    "                              standard input)\n"
    "\n",
};

inline constexpr std::array<std::string_view, 6> RemoveHelp = {
    "Remove every comment segment of each file\n"
    "Usage: notaline-cli remove [OPTIONS] PATH...\n",
    PathsHelp,
    OptionsHelp,
    SaveOptionsHelp,
    RecursiveHelp,
    "\n",
};

inline constexpr std::array<std::string_view, 5> ImportHelp = {
    "Give each file listed in TABLE the table's comment\n"
    "Usage: notaline-cli import [OPTIONS] TABLE\n"
    "\n"
    "Positionals:\n"
    "  TABLE REQUIRED              A table as get --json or --csv writes it (- is\n"
    "                              standard input)\n",
    OptionsHelp,
    SaveOptionsHelp,
    EncodingHelp,
    "  --json Excludes: --csv      TABLE is JSON (needed for - only)\n"
    "  --csv Excludes: --json      TABLE is CSV (needed for - only)\n"
    "\n",
};

}  // namespace notaline::cli
