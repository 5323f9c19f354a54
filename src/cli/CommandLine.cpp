// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/Payload.h"
#include "platform/Error.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace notaline::cli {

namespace {

constexpr const char* ShortUsage =
    "Usage: notaline-cli get [-r] [--json | --csv] [--decode] PATH...\n"
    "       notaline-cli set [-r] [-n] [--backup] [--keep-date] [--readonly | --writable]\n"
    "                        (--text TEXT | --from FILE) PATH...\n"
    "       notaline-cli remove [-r] [-n] [--backup] [--keep-date] [--readonly | --writable] PATH...\n"
    "       notaline-cli import [-n] [--backup] [--keep-date] [--readonly | --writable] [--json | --csv] TABLE\n"
    "       notaline-cli --help | --version\n";

// The options that `set`, `remove` and `import` share, filled in by the parser.
struct SaveArguments {
    SaveOptions Options;
    bool ReadOnly = false;
    bool Writable = false;
    bool DryRun = false;

    SaveOptions Resolved() const
    {
        SaveOptions options = Options;
        if (ReadOnly || Writable)
            options.ReadOnly = ReadOnly;
        return options;
    }
};

void AddSaveArguments(CLI::App& command, SaveArguments& arguments)
{
    command.add_flag("-n,--dry-run", arguments.DryRun, "List each file that would change, and change none");
    command.add_flag("--backup", arguments.Options.Backup,
                     "Keep a copy of each file as FILE.bak first (an existing copy is kept)");
    command.add_flag("--keep-date", arguments.Options.KeepDate, "Keep each file's modification time");
    CLI::Option* readOnly = command.add_flag("--readonly", arguments.ReadOnly, "Leave each file read-only");
    CLI::Option* writable = command.add_flag("--writable", arguments.Writable, "Leave each file writable");
    readOnly->excludes(writable);
}

void AddFileSelection(CLI::App& command, FileSelection& files)
{
    command.add_flag("-r,--recursive", files.Recursive,
                     "Walk each folder among the PATHs, taking the .jpg files below it");
    command.add_option("PATH", files.Paths, "JPEG files (.jpg), or folders with -r")->type_name("")->required();
}

// --json and --csv, of which one at most may be given.
void AddTableFormat(CLI::App& command, TableFormat& format, const char* json, const char* csv)
{
    CLI::Option* asJson = command.add_flag_callback(
        "--json", [&format] { format = TableFormat::Json; }, json);
    CLI::Option* asCsv = command.add_flag_callback(
        "--csv", [&format] { format = TableFormat::Csv; }, csv);
    asJson->excludes(asCsv);
}

int ReportUsageError(const std::string& message)
{
    std::fprintf(stderr, "notaline-cli: %s\n%s", message.c_str(), ShortUsage);
    return ExitUsage;
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    CLI::App app("Shows and changes the comment of JPEG files, one at a time or whole collections.", "notaline-cli");
    app.set_version_flag("--version", NOTALINE_VERSION);
    app.require_subcommand(1);

    FileSelection getFiles;
    TableFormat getFormat = TableFormat::None;
    CLI::App* get = app.add_subcommand("get", "Write the comment of each file to standard output");
    AddFileSelection(*get, getFiles);
    AddTableFormat(*get, getFormat, "Write a JSON table, as exiftool -json does",
                   "Write a CSV table, as exiftool -csv does");
    bool decode = false;
    get->add_flag("--decode", decode,
                  "Convert each comment to the locale's character set (UTF-8 when it is valid UTF-8, else the "
                  "Windows code page of the locale's language); tables keep the bytes");

    FileSelection setFiles;
    SaveArguments setArguments;
    std::string text;
    std::string from;
    CLI::App* set = app.add_subcommand("set", "Store a comment in each file");
    CLI::Option_group* source = set->add_option_group("comment", "Where the comment comes from");
    source->add_option("--text", text, "The comment's bytes");
    source->add_option("--from", from, "A file holding the comment's bytes (- is standard input)")->type_name("FILE");
    source->require_option(1);
    AddSaveArguments(*set, setArguments);
    AddFileSelection(*set, setFiles);

    FileSelection removeFiles;
    SaveArguments removeArguments;
    CLI::App* remove = app.add_subcommand("remove", "Remove every comment segment of each file");
    AddSaveArguments(*remove, removeArguments);
    AddFileSelection(*remove, removeFiles);

    SaveArguments importArguments;
    TableFormat importFormat = TableFormat::None;
    std::string table;
    CLI::App* import = app.add_subcommand("import", "Give each file listed in TABLE the table's comment");
    AddSaveArguments(*import, importArguments);
    AddTableFormat(*import, importFormat, "TABLE is JSON (needed for - only)", "TABLE is CSV (needed for - only)");
    import->add_option("TABLE", table, "A table as get --json or --csv writes it (- is standard input)")
        ->type_name("")
        ->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return ReportUsageError(e.what());
    }

    if (get->parsed())
        return GetComments(getFiles, getFormat, decode);
    if (remove->parsed())
        return EditComments(removeFiles, {"", CommentsReplaced::Every, removeArguments.DryRun},
                            removeArguments.Resolved());
    if (import->parsed()) {
        if (table == "-" && importFormat == TableFormat::None)
            return ReportUsageError("a table on standard input needs --json or --csv");
        return ImportTable(table, importFormat, importArguments.DryRun, importArguments.Resolved());
    }

    std::string payload = text;
    if (source->get_option("--from")->count() > 0) {
        try {
            payload = ReadPayload(from);
        } catch (const Error& e) {
            ReportFailure(from, e.what());
            return ExitFailure;
        }
    }
    return EditComments(setFiles, {payload, CommentsReplaced::First, setArguments.DryRun}, setArguments.Resolved());
}

}  // namespace notaline::cli
