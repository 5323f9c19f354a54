// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/CommandOptions.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "cli/HelpTexts.h"
#include "cli/Output.h"
#include "cli/Payload.h"
#include "cli/Report.h"
#include "formats/JpegName.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace notaline::cli {

namespace {

using Arguments = std::span<char* const>;

int ShowHelp(const CommandHelp& command, std::span<const OptionSpec> options)
{
    const std::string help = HelpText(command, options);
    (void)std::fwrite(help.data(), 1, help.size(), stdout);  // nothing to report a failed help to
    return ExitSuccess;
}

void RequirePaths(const CommandArguments& command)
{
    if (command.Operands.empty())
        throw UsageError("A PATH is required: name the photos, or folders with -r");
}

TableFormat TableFormatOf(bool json, bool csv)
{
    if (json)
        return TableFormat::Json;
    if (csv)
        return TableFormat::Csv;
    return TableFormat::None;
}

// The code page that --encoding names; none for the legacy rule.
std::optional<int> CodePageOf(const std::optional<std::string>& encoding)
{
    return encoding ? std::optional(CodePageNamed(*encoding)) : std::nullopt;
}

// The options of the save, once the run knows how much to say.
SaveOptions SetUpSaving(const SaveArguments& save)
{
    SetVerbosity(save.Quiet ? Verbosity::Quiet : save.Verbose ? Verbosity::Verbose : Verbosity::Normal);
    SaveOptions options;
    options.Backup = save.Backup;
    options.KeepDate = save.KeepDate;
    if (save.ReadOnly || save.Writable)
        options.ReadOnly = save.ReadOnly;
    return options;
}

// Walks take the photos of every format where the description or the
// captions are asked, which every format keeps; the comment alone is the
// JPEG family's.
WalkedNames NamesFor(bool description)
{
    return description ? WalkedNames::EveryFormat : WalkedNames::Jpeg;
}

int RunGet(Arguments arguments, bool help)
{
    const GetArguments get = ParseArguments(arguments, GetOptions);
    if (help || get.Help)
        return ShowHelp(GetHelp, GetOptionSpecs);
    RequirePaths(get);
    return GetComments({get.Operands, get.Recursive, NamesFor(get.Captions)}, TableFormatOf(get.Json, get.Csv),
                       get.Decode, get.Captions);
}

// The comment that --text gives, or that --from reads, as `set` stores it;
// `text` gets the text as given, before any --encoding.
std::optional<std::string> PayloadOf(const SetArguments& set, const std::optional<int>& codePage, std::string& text)
{
    std::string payload = set.Text.value_or("");
    if (set.From) {
        try {
            // One byte past the limit tells a comment that is too long;
            // reading on would only fill memory (standard input may never end).
            payload = ReadPayload(*set.From, MaxCommentPayload + 1);
        } catch (const Error& e) {
            // Like a table that cannot be read: no file was tried.
            ReportFailure(*set.From, e.what());
            return std::nullopt;
        }
    }
    text = payload;
    if (codePage) {
        // The same text for every file: one that cannot be stored is a
        // command line that cannot be run.
        const std::optional<std::string> stored = LocaleConversion().InCodePage(payload, false, *codePage);
        if (!stored)
            throw UsageError("The comment has a character that --encoding " + *set.Encoding + " does not have");
        payload = *stored;
    }
    // A comment that no file can hold is refused before any file is touched.
    try {
        RequireCommentFits(payload);
    } catch (const Error& e) {
        ReportFailure(set.From ? *set.From : "--text", e.what());
        return std::nullopt;
    }
    return payload;
}

// The text as the description, which is UTF-8 in every photo: a text in
// another character set cannot be one.
std::string DescriptionText(const std::string& text)
{
    if (!IsValidUtf8(text))
        throw UsageError("--description needs the text in UTF-8");
    return text;
}

SidecarName SidecarNamingOf(const std::optional<std::string>& naming)
{
    if (!naming || *naming == "base")
        return SidecarName::Base;
    if (*naming == "full")
        return SidecarName::Full;
    throw UsageError("--sidecar-name is base (photo.xmp) or full (photo.CR2.xmp)");
}

int RunSet(Arguments arguments, bool help)
{
    const SetArguments set = ParseArguments(arguments, SetOptions);
    if (help || set.Help)
        return ShowHelp(SetHelp, SetOptionSpecs);
    RequirePaths(set);
    if (!set.Text && !set.From && !set.FromDescription)
        throw UsageError("The comment is required: give it as --text TEXT, --from FILE or --from-description");
    const std::optional<int> codePage = CodePageOf(set.Encoding);
    if (set.FromDescription) {
        if (set.Description)
            throw UsageError("--description and --from-description do not go together: the description stays");
        return SetFromDescriptions({set.Operands, set.Recursive}, set.DryRun, SetUpSaving(set), codePage);
    }
    std::string text;
    const std::optional<std::string> payload = PayloadOf(set, codePage, text);
    if (!payload)
        return ExitUsage;
    const SetOrRemove change{*payload, set.DryRun, !codePage.has_value(),
                             set.Description ? std::optional(DescriptionText(text)) : std::nullopt,
                             SidecarNamingOf(set.SidecarNaming)};
    return SetOrRemoveComments({set.Operands, set.Recursive, NamesFor(set.Description)}, change, SetUpSaving(set));
}

int RunRemove(Arguments arguments, bool help)
{
    const RemoveArguments remove = ParseArguments(arguments, RemoveOptions);
    if (help || remove.Help)
        return ShowHelp(RemoveHelp, RemoveOptionSpecs);
    RequirePaths(remove);
    return SetOrRemoveComments({remove.Operands, remove.Recursive}, {"", remove.DryRun, true, std::nullopt},
                               SetUpSaving(remove));
}

int RunEdit(Arguments arguments, bool help)
{
    const EditArguments edit = ParseArguments(arguments, EditOptions);
    if (help || edit.Help)
        return ShowHelp(EditHelp, EditOptionSpecs);
    if (edit.Operands.size() != 1)
        throw UsageError("edit takes one FILE: name the photo whose comment to edit");
    const std::optional<int> codePage = CodePageOf(edit.Encoding);
    return EditComment(edit.Operands.front(), edit.DryRun, SetUpSaving(edit), codePage);
}

int RunImport(Arguments arguments, bool help)
{
    const ImportArguments import = ParseArguments(arguments, ImportOptions);
    if (help || import.Help)
        return ShowHelp(ImportHelp, ImportOptionSpecs);
    if (import.Operands.empty())
        throw UsageError("A TABLE is required: name the table's file, or - for standard input");
    if (import.Operands.size() > 1) {
        std::string message = "Only one TABLE is taken; also given:";
        for (auto table = import.Operands.begin() + 1; table != import.Operands.end(); ++table)
            message += " " + *table;
        throw UsageError(message);
    }
    const std::optional<int> codePage = CodePageOf(import.Encoding);
    const std::string& table = import.Operands.front();
    const TableFormat format = TableFormatOf(import.Json, import.Csv);
    if (table == "-" && format == TableFormat::None)
        throw UsageError("A table on standard input needs its format: give --json or --csv");
    return ImportTable(table, format, import.DryRun, SetUpSaving(import), codePage, import.Description);
}

struct Command {
    const CommandHelp& Help;
    // Runs the command on its arguments; `help` asks for its help instead.
    int (*Run)(Arguments, bool help);
};

const std::array Commands = {
    Command{GetHelp, RunGet},       Command{SetHelp, RunSet},       Command{EditHelp, RunEdit},
    Command{RemoveHelp, RunRemove}, Command{ImportHelp, RunImport},
};

// What the program cannot place before the command's name: an option of
// its own it does not have, or a word that names no command.
UsageError NotUnderstood(std::string_view argument)
{
    if (argument.starts_with('-'))
        return UsageError("Unknown option: " + std::string(argument));
    return UsageError("Unknown command: " + std::string(argument) + " (get, set, edit, remove or import)");
}

// The program's own options, up to the command's name; the command takes the
// rest. A help asked for before the name is the command's help. `named` is
// set to the command once it is known, for the usage that a UsageError shows.
int Run(Arguments arguments, const Command*& named)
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
        const auto command = std::ranges::find(Commands, argument, [](const Command& c) { return c.Help.Name; });
        if (command == Commands.end()) {
            if (!notUnderstood)
                notUnderstood = argument;
            continue;
        }
        if (notUnderstood && !help)
            throw NotUnderstood(*notUnderstood);
        named = &*command;
        return command->Run(arguments.subspan(at + 1), help);
    }
    if (help) {
        (void)std::fwrite(ProgramHelp.data(), 1, ProgramHelp.size(), stdout);  // as for a command's help
        return ExitSuccess;
    }
    if (notUnderstood)
        throw NotUnderstood(*notUnderstood);
    throw UsageError("A command is required (get, set, edit, remove or import)");
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    const Command* command = nullptr;
    try {
        return Run(Arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0), command);
    } catch (const UsageError& e) {
        WriteErrorLine("notaline-cli: " + std::string(e.what()));
        // That command's usage alone, once it is known.
        const std::string usage = command ? UsageText(command->Help) : ProgramUsageText();
        (void)std::fwrite(usage.data(), 1, usage.size(), stderr);  // as for any line on standard error
        return ExitUsage;
    } catch (const OutputError& e) {
        // One place for every command: what went out before is all there is.
        ReportFailure("standard output", e.what());
        return ExitFailure;
    }
}

}  // namespace notaline::cli
