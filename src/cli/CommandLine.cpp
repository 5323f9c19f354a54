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
    "Usage: notaline-cli get [--decode] FILE\n"
    "       notaline-cli set [--backup] [--keep-date] [--readonly | --writable] (--text TEXT | --from PATH) FILE...\n"
    "       notaline-cli remove [--backup] [--keep-date] [--readonly | --writable] FILE...\n"
    "       notaline-cli --help | --version\n";

// The options that `set` and `remove` share, filled in by the parser.
struct SaveArguments {
    SaveOptions Options;
    bool ReadOnly = false;
    bool Writable = false;
    std::vector<std::string> Files;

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
    command.add_flag("--backup", arguments.Options.Backup,
                     "Keep a copy of each file as FILE.bak first (an existing copy is kept)");
    command.add_flag("--keep-date", arguments.Options.KeepDate, "Keep each file's modification time");
    CLI::Option* readOnly = command.add_flag("--readonly", arguments.ReadOnly, "Leave each file read-only");
    CLI::Option* writable = command.add_flag("--writable", arguments.Writable, "Leave each file writable");
    readOnly->excludes(writable);
    command.add_option("FILE", arguments.Files, "JPEG files (.jpg)")->type_name("")->required();
}

int ReportUsageError(const std::string& message)
{
    std::fprintf(stderr, "notaline-cli: %s\n%s", message.c_str(), ShortUsage);
    return ExitUsage;
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    CLI::App app("Shows and changes the comment of JPEG files.", "notaline-cli");
    app.set_version_flag("--version", NOTALINE_VERSION);
    app.require_subcommand(1);

    std::string getFile;
    bool decode = false;
    CLI::App* get = app.add_subcommand("get", "Write FILE's comment to standard output, byte for byte");
    get->add_flag("--decode", decode,
                  "Convert the comment to the locale's character set (UTF-8 when it is valid UTF-8, else the "
                  "Windows code page of the locale's language)");
    get->add_option("FILE", getFile, "A JPEG file (.jpg)")->type_name("")->required();

    SaveArguments setArguments;
    std::string text;
    std::string from;
    CLI::App* set = app.add_subcommand("set", "Store a comment in each FILE");
    CLI::Option_group* source = set->add_option_group("comment", "Where the comment comes from");
    source->add_option("--text", text, "The comment's bytes");
    source->add_option("--from", from, "A file holding the comment's bytes (- is standard input)")->type_name("PATH");
    source->require_option(1);
    AddSaveArguments(*set, setArguments);

    SaveArguments removeArguments;
    CLI::App* remove = app.add_subcommand("remove", "Remove the comment of each FILE");
    AddSaveArguments(*remove, removeArguments);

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
        return GetComment(getFile, decode);
    if (remove->parsed())
        return SetComments(removeArguments.Files, "", removeArguments.Resolved());

    std::string payload = text;
    if (source->get_option("--from")->count() > 0) {
        try {
            payload = ReadPayload(from);
        } catch (const Error& e) {
            ReportFailure(from, e.what());
            return ExitFailure;
        }
    }
    return SetComments(setArguments.Files, payload, setArguments.Resolved());
}

}  // namespace notaline::cli
