// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/CommandOptions.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/Output.h"
#include "cli/Payload.h"
#include "comment/JpegName.h"
#include "platform/Error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The parser is our own, with nothing built before main and nothing set up
// that the command does not use: a general option library brings the C++
// streams and the locale they build into every start, which alone costs
// `get` about as much as the whole of rdjpgcom (README, "The start of `get`").
namespace notaline::cli {

namespace {

constexpr std::string_view ShortUsage =
    "Usage: notaline-cli get [-r] [--json | --csv] [--decode] PATH...\n"
    "       notaline-cli set [-r] [SAVE-OPTIONS] (--text TEXT | --from FILE) PATH...\n"
    "       notaline-cli remove [-r] [SAVE-OPTIONS] PATH...\n"
    "       notaline-cli import [SAVE-OPTIONS] [--json | --csv] TABLE\n"
    "       notaline-cli --help | --version | COMMAND --help\n"
    "SAVE-OPTIONS: [-n] [--backup] [--keep-date] [--readonly | --writable]\n";

using Arguments = std::span<char* const>;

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

// The code page that --encoding names; none for the legacy rule.
std::optional<int> CodePageOf(const ParsedArguments& parsed)
{
    const std::string name = parsed.Value("--encoding");
    if (!parsed.Has("--encoding"))
        return std::nullopt;
    return CodePageNamed(name);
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
    RequireKnownOptions(parsed);
    RequireArguments(parsed, "PATH");
    RequireNotBoth(parsed, "--json", "--csv");
    return GetComments(SelectedFiles(parsed), TableFormatOf(parsed), parsed.Has("--decode"));
}

int RunSet(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, SetOptions);
    const std::string text = parsed.Value("--text");
    const std::string from = parsed.Value("--from");
    if (help || parsed.Help)
        return ShowHelp(SetHelp);
    RequireKnownOptions(parsed);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireArguments(parsed, "PATH");
    const std::size_t sources = (parsed.Has("--text") ? 1 : 0) + (parsed.Has("--from") ? 1 : 0);
    if (sources == 0)
        throw UsageError("Exactly 1 option from [--text,--from] is required");
    if (sources > 1)
        throw UsageError("Exactly 1 option from [--text,--from] is required and 2 were given");
    const std::optional<int> codePage = CodePageOf(parsed);

    std::string payload = text;
    if (parsed.Has("--from")) {
        try {
            // One byte past the limit tells a comment that is too long;
            // reading on would only fill memory (standard input may never end).
            payload = ReadPayload(from, MaxCommentPayload + 1);
        } catch (const Error& e) {
            // Like a table that cannot be read: no file was tried.
            ReportFailure(from, e.what());
            return ExitUsage;
        }
    }
    if (codePage) {
        // The same text for every file: one that cannot be stored is a
        // command line that cannot be run.
        const std::optional<std::string> stored = LocaleConversion().InCodePage(payload, false, *codePage);
        if (!stored)
            throw UsageError("The comment has a character that --encoding " + parsed.Value("--encoding")
                             + " does not have");
        payload = *stored;
    }
    // A comment that no file can hold is refused before any file is touched.
    try {
        RequireCommentFits(payload);
    } catch (const Error& e) {
        ReportFailure(parsed.Has("--from") ? from : "--text", e.what());
        return ExitUsage;
    }
    return EditComments(SelectedFiles(parsed),
                        {payload, CommentsReplaced::First, parsed.Has("--dry-run"), !codePage.has_value()}, options);
}

int RunRemove(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, RemoveOptions);
    if (help || parsed.Help)
        return ShowHelp(RemoveHelp);
    RequireKnownOptions(parsed);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireArguments(parsed, "PATH");
    return EditComments(SelectedFiles(parsed), {"", CommentsReplaced::Every, parsed.Has("--dry-run")}, options);
}

int RunImport(Arguments arguments, bool help)
{
    const ParsedArguments parsed = ParseArguments(arguments, ImportOptions);
    if (help || parsed.Help)
        return ShowHelp(ImportHelp);
    RequireKnownOptions(parsed);
    const SaveOptions options = SaveOptionsOf(parsed);
    RequireNotBoth(parsed, "--json", "--csv");
    RequireArguments(parsed, "TABLE");
    RequireAtMostOne(parsed, "TABLE");
    const std::optional<int> codePage = CodePageOf(parsed);

    const std::string& table = parsed.Positionals.front();
    const TableFormat format = TableFormatOf(parsed);
    if (table == "-" && format == TableFormat::None)
        throw UsageError("a table on standard input needs --json or --csv");
    return ImportTable(table, format, parsed.Has("--dry-run"), options, codePage);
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

// What the program cannot place before the command's name: an option of
// its own it does not have, or a word that names no command.
UsageError NotUnderstood(std::string_view argument)
{
    if (argument.starts_with('-'))
        return UsageError("Unknown option: " + std::string(argument));
    return UsageError("Unknown command: " + std::string(argument) + " (the commands: get, set, remove, import)");
}

// The program's own options, up to the command's name; the command takes the
// rest. A help asked for before the name is the command's help.
int Run(Arguments arguments)
{
    bool help = false;
    std::optional<std::string_view> notUnderstood;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view argument = arguments[at];
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            (void)std::fputs("notaline-cli " NOTALINE_VERSION "\n", stdout);  // as for the help
            return ExitSuccess;
        }
        const auto command = std::ranges::find(Commands, argument, &Command::Name);
        if (command == Commands.end()) {
            if (!notUnderstood)
                notUnderstood = argument;
            continue;
        }
        if (notUnderstood && !help)
            throw NotUnderstood(*notUnderstood);
        return command->Run(arguments.subspan(at + 1), help);
    }
    if (help)
        return ShowHelp({&ProgramHelp, 1});
    if (notUnderstood)
        throw NotUnderstood(*notUnderstood);
    throw UsageError("A command is required (get, set, remove or import)");
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    try {
        return Run(Arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0));
    } catch (const UsageError& e) {
        WriteErrorLine("notaline-cli: " + std::string(e.what()));
        (void)std::fwrite(ShortUsage.data(), 1, ShortUsage.size(), stderr);  // as for any line on standard error
        return ExitUsage;
    } catch (const OutputError& e) {
        // One place for every command: what went out before is all there is.
        ReportFailure("standard output", e.what());
        return ExitFailure;
    }
}

}  // namespace notaline::cli
