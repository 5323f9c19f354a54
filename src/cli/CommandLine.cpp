// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/Payload.h"
#include "comment/CommentStore.h"
#include "platform/Error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The parser is our own, with nothing built before main and nothing set up
// that the command does not use: a general option library brings the C++
// streams and the locale they build into every start, which alone costs
// `get` about as much as the whole of rdjpgcom (README, "The start of `get`").
namespace notaline::cli {

namespace {

constexpr std::string_view ShortUsage =
    "Usage: notaline-cli get [-r] [--json | --csv] [--decode] PATH...\n"
    "       notaline-cli set [-r] [-n] [--backup] [--keep-date] [--readonly | --writable]\n"
    "                        (--text TEXT | --from FILE) PATH...\n"
    "       notaline-cli remove [-r] [-n] [--backup] [--keep-date] [--readonly | --writable] PATH...\n"
    "       notaline-cli import [-n] [--backup] [--keep-date] [--readonly | --writable] [--json | --csv] TABLE\n"
    "       notaline-cli --help | --version\n";

using Arguments = std::span<char* const>;

constexpr std::array GetOptions = {
    OptionSpec{"--recursive", 'r'},
    OptionSpec{"--json"},
    OptionSpec{"--csv"},
    OptionSpec{"--decode"},
};

// The options every command that saves takes, and those one of them takes.
constexpr std::array SaveOptionSpecs = {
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

constexpr auto SetOptions = WithSaveOptions(std::array{
    OptionSpec{"--recursive", 'r'},
    OptionSpec{"--text", 0, "TEXT"},
    OptionSpec{"--from", 0, "FILE"},
});
constexpr auto RemoveOptions = WithSaveOptions(std::array{OptionSpec{"--recursive", 'r'}});
constexpr auto ImportOptions = WithSaveOptions(std::array{OptionSpec{"--json"}, OptionSpec{"--csv"}});

int ShowHelp(std::span<const std::string_view> pieces)
{
    for (std::string_view piece : pieces)
        (void)std::fwrite(piece.data(), 1, piece.size(), stdout);  // nothing to report a failed help to
    return ExitSuccess;
}

FileSelection SelectedFiles(const ParsedArguments& parsed)
{
    return {parsed.Positionals, parsed.Has("--recursive")};
}

TableFormat TableFormatOf(const ParsedArguments& parsed)
{
    if (parsed.Has("--json"))
        return TableFormat::Json;
    if (parsed.Has("--csv"))
        return TableFormat::Csv;
    return TableFormat::None;
}

// --readonly and --writable, of which one at most may be given.
SaveOptions SaveOptionsOf(const ParsedArguments& parsed)
{
    RequireNotBoth(parsed, "--readonly", "--writable");
    SaveOptions options;
    options.Backup = parsed.Has("--backup");
    options.KeepDate = parsed.Has("--keep-date");
    if (parsed.Has("--readonly") || parsed.Has("--writable"))
        options.ReadOnly = parsed.Has("--readonly");
    return options;
}

int RunGet(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, GetOptions);
    if (help || parsed.Help)
        return ShowHelp(GetHelp);
    RequireArguments(parsed, "PATH");
    RequireNotBoth(parsed, "--json", "--csv");
    RequireNothingUnexpected(parsed.Unexpected);
    return GetComments(SelectedFiles(parsed), TableFormatOf(parsed), parsed.Has("--decode"));
}

int RunSet(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, SetOptions);
    const std::string text = parsed.Value("--text");
    const std::string from = parsed.Value("--from");
    if (help || parsed.Help)
        return ShowHelp(SetHelp);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireArguments(parsed, "PATH");
    const std::size_t sources = (parsed.Has("--text") ? 1 : 0) + (parsed.Has("--from") ? 1 : 0);
    if (sources == 0)
        throw UsageError("Exactly 1 option from [--text,--from] is required");
    if (sources > 1)
        throw UsageError("Exactly 1 option from [--text,--from] is required and 2 were given");
    RequireNothingUnexpected(parsed.Unexpected);

    std::string payload = text;
    if (parsed.Has("--from")) {
        try {
            // One byte past the limit tells a comment that is too long;
            // reading on would only fill memory (standard input may never end).
            payload = ReadPayload(from, MaxCommentPayload + 1);
        } catch (const Error& e) {
            ReportFailure(from, e.what());
            return ExitFailure;
        }
    }
    // A comment that no file can hold is refused before any file is touched.
    try {
        RequireCommentFits(payload);
    } catch (const Error& e) {
        ReportFailure(parsed.Has("--from") ? from : "--text", e.what());
        return ExitUsage;
    }
    return EditComments(SelectedFiles(parsed), {payload, CommentsReplaced::First, parsed.Has("--dry-run")}, options);
}

int RunRemove(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, RemoveOptions);
    if (help || parsed.Help)
        return ShowHelp(RemoveHelp);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireArguments(parsed, "PATH");
    RequireNothingUnexpected(parsed.Unexpected);
    return EditComments(SelectedFiles(parsed), {"", CommentsReplaced::Every, parsed.Has("--dry-run")}, options);
}

int RunImport(Arguments arguments, bool help)
{
    ParsedArguments parsed = ParseArguments(arguments, ImportOptions);
    if (help || parsed.Help)
        return ShowHelp(ImportHelp);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireNotBoth(parsed, "--json", "--csv");
    RequireArguments(parsed, "TABLE");
    // One table: any further argument is one too many.
    parsed.Unexpected.insert(parsed.Unexpected.end(), parsed.Positionals.begin() + 1, parsed.Positionals.end());
    RequireNothingUnexpected(parsed.Unexpected);

    const std::string& table = parsed.Positionals.front();
    const TableFormat format = TableFormatOf(parsed);
    if (table == "-" && format == TableFormat::None)
        throw UsageError("a table on standard input needs --json or --csv");
    return ImportTable(table, format, parsed.Has("--dry-run"), options);
}

struct Command {
    std::string_view Name;
    // Runs the command on its arguments; `help` asks for its help instead.
    int (*Run)(Arguments, bool help);
};

constexpr std::array Commands = {
    Command{"get", RunGet},
    Command{"set", RunSet},
    Command{"remove", RunRemove},
    Command{"import", RunImport},
};

// The program's own options, up to the command's name; the command takes the
// rest. A help asked for before the name is the command's help.
int Run(Arguments arguments)
{
    bool help = false;
    std::vector<std::string> unexpected;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            (void)std::fputs(NOTALINE_VERSION "\n", stdout);  // as for the help
            return ExitSuccess;
        }
        const auto command = std::ranges::find(Commands, argument, &Command::Name);
        if (command == Commands.end()) {
            unexpected.emplace_back(argument);
            continue;
        }
        if (!help)
            RequireNothingUnexpected(unexpected);
        return command->Run(arguments.subspan(at + 1), help);
    }
    if (help)
        return ShowHelp({&ProgramHelp, 1});
    throw UsageError("A subcommand is required");
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    try {
        return Run(Arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "notaline-cli: %s\n%.*s", e.what(), static_cast<int>(ShortUsage.size()),
                     ShortUsage.data());
        return ExitUsage;
    }
}

}  // namespace notaline::cli
