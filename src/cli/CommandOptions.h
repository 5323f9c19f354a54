// SPDX-License-Identifier: MIT
#pragma once

#include "core/OptionParser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace notaline::cli {

// The commands of notaline-cli: each one's fields, which the parser fills
// (core/OptionParser.h), and its table of options, which is also what its
// help lists and what the shell completions must offer (a test holds them to
// it). -h and --help are every command's, and not listed. The operands are
// the PATHs, or import's TABLE.

struct GetArguments : CommandArguments {
    // RecursiveOption takes the address of this member by name, so each command that lists that
    // option needs a field called exactly Recursive.
    bool Recursive = false;
    // With neither Json nor Csv, TableFormatOf answers None, which is the plain listing.
    bool Json = false;
    bool Csv = false;
    bool Decode = false;
    // Also widens a walk: NamesFor turns it into WalkedNames::EveryFormat, where a plain `get -r`
    // takes the JPEG family alone.
    bool Captions = false;
};

// The fields of every command that saves.
struct SaveArguments : CommandArguments {
    bool DryRun = false;
    bool Backup = false;
    bool KeepDate = false;
    // ReadOnly and Writable make one three-way setting. SetUpSaving passes on true for --readonly
    // and false for --writable; with neither it leaves SaveOptions::ReadOnly at its default.
    bool ReadOnly = false;
    bool Writable = false;
    // SetUpSaving tests Quiet before Verbose; with neither the verbosity is Normal.
    bool Quiet = false;
    bool Verbose = false;
};

// RunSet needs at least one of Text, From and FromDescription, and takes the FromDescription path
// before it looks at the other two.
struct SetArguments : SaveArguments {
    bool Recursive = false;
    // Optional so that an empty text differs from none: --text "" counts as given and goes on as
    // an empty payload, the same one RunRemove sends.
    std::optional<std::string> Text;
    std::optional<std::string> From;
    // No value means the legacy rule. Any value is resolved by CodePageNamed and switches that
    // rule off for the whole run.
    std::optional<std::string> Encoding;
    // Needs the text in valid UTF-8, checked as it was before --encoding converted it. RunSet
    // itself refuses this together with FromDescription, since the two share no Choice in the
    // table.
    bool Description = false;
    bool FromDescription = false;
    // SidecarNamingOf accepts exactly "base" or "full", case included, and takes no value as
    // "base".
    std::optional<std::string> SidecarNaming;
};

// There is no text field: RunRemove goes through the same SetOrRemoveComments as `set`, with an
// empty payload.
struct RemoveArguments : SaveArguments {
    bool Recursive = false;
};

// There is no Recursive here, as RunEdit insists on exactly one operand.
struct EditArguments : SaveArguments {
    std::optional<std::string> Encoding;
};

// With neither Json nor Csv the format comes from the table's name. Standard input has no name to
// go by, so RunImport refuses "-" without one of them.
struct ImportArguments : SaveArguments {
    bool Json = false;
    bool Csv = false;
    std::optional<std::string> Encoding;
    bool Description = false;
};

// One definition serves each command that walks folders. It compiles only for a Fields with a bool
// Recursive, so listing it for `edit` or `import` fails at build time.
template <class Fields>
constexpr Option<Fields> RecursiveOption = {
    .Long = "--recursive",
    .Short = 'r',
    .Flag = &Fields::Recursive,
    .Help = "Walk each folder among the PATHs, taking the JPEG\nfiles below it",
};

// How `set` and `import` store the text.
template <class Fields>
constexpr Option<Fields> EncodingOption = {
    .Long = "--encoding",
    .Value = &Fields::Encoding,
    .ValueName = "ENCODING",
    .Help =
        "Store the comment in utf-8, or in a Windows code\n"
        "page (cp1251, ...). Without it, a comment in the\n"
        "legacy code page stays in it where the new text\n"
        "fits, as in the window; any other is stored as\n"
        "given",
};

// How `set` and `import` write the description fields too.
template <class Fields>
constexpr Option<Fields> DescriptionOption = {
    .Long = "--description",
    .Flag = &Fields::Description,
    .Help =
        "Write the text also as the photo's description:\n"
        "EXIF ImageDescription and XMP dc:description, and\n"
        "IPTC Caption-Abstract where the photo has IPTC",
};

// The options of every command that saves, for the fields `Fields` (a
// SaveArguments), after the command's own.
template <class Fields, std::size_t Own>
constexpr auto WithSaveOptions(const std::array<Option<Fields>, Own>& own)
{
    // For a derived Fields, &Fields::DryRun is a pointer to a member of SaveArguments, which
    // converts to one of Fields; that lets one table serve four commands. The 7 is counted by
    // hand: an eighth entry without raising it does not compile, and a number too high leaves a
    // blank option at the end.
    const std::array<Option<Fields>, 7> save = {{
        {.Long = "--dry-run",
         .Short = 'n',
         .Flag = &Fields::DryRun,
         .Help = "List each file that would change, and change none"},
        {.Long = "--backup",
         .Flag = &Fields::Backup,
         .Help = "Keep a copy of each file as FILE.bak first (an\nexisting copy is kept)"},
        {.Long = "--keep-date", .Flag = &Fields::KeepDate, .Help = "Keep each file's modification time"},
        {.Long = "--readonly",
         .Flag = &Fields::ReadOnly,
         .Choice = "mode",
         .Help = "Leave each file read-only (not with --writable)"},
        {.Long = "--writable",
         .Flag = &Fields::Writable,
         .Choice = "mode",
         .Help = "Leave each file writable (not with --readonly)"},
        {.Long = "--quiet",
         .Short = 'q',
         .Flag = &Fields::Quiet,
         .Choice = "verbosity",
         .Help = "Say only failures and warnings: no notes, no\nsummary"},
        {.Long = "--verbose",
         .Short = 'v',
         .Flag = &Fields::Verbose,
         .Choice = "verbosity",
         .Help = "End with the summary even where standard error\nis no terminal"},
    }};
    // The length follows the types of both tables: `set` has 7 options of its own and gets 14,
    // `import` has 4 and gets 11, `remove` and `edit` have 1 each and get 8.
    std::array<Option<Fields>, Own + std::tuple_size_v<decltype(save)>> all{};
    // The inner copy runs first, and its `out` is the place just after the command's own options,
    // where the save options then begin.
    std::ranges::copy(save, std::ranges::copy(own, all.begin()).out);
    return all;
}

// `get` writes to no photo, so its table is not passed through WithSaveOptions. The array's length
// is deduced from the entries, which must all be Option<GetArguments>.
inline constexpr std::array GetOptions = {
    RecursiveOption<GetArguments>,
    Option<GetArguments>{.Long = "--json",
                         .Flag = &GetArguments::Json,
                         .Choice = "format",
                         .Help = "Write a JSON table, as exiftool -json does"},
    Option<GetArguments>{.Long = "--csv",
                         .Flag = &GetArguments::Csv,
                         .Choice = "format",
                         .Help = "Write a CSV table, as exiftool -csv does"},
    Option<GetArguments>{.Long = "--decode",
                         .Flag = &GetArguments::Decode,
                         .Help = "Show each comment in the locale's character set,\n"
                                 "read as UTF-8 when it is valid UTF-8, else in the\n"
                                 "Windows code page of the locale's language\n"
                                 "(tables keep the bytes)"},
    Option<GetArguments>{.Long = "--captions",
                         .Flag = &GetArguments::Captions,
                         .Help = "Also list the description and the other caption\n"
                                 "fields each file has, by exiftool's names"},
};

// The three options with the Choice "comment" are the possible sources of the text. That one of
// them is present at all is checked in RunSet, not here.
inline constexpr auto SetOptions = WithSaveOptions(std::array{
    Option<SetArguments>{.Long = "--text",
                         .Value = &SetArguments::Text,
                         .ValueName = "TEXT",
                         .Choice = "comment",
                         .Help = "The comment's bytes"},
    Option<SetArguments>{.Long = "--from",
                         .Value = &SetArguments::From,
                         .ValueName = "FILE",
                         .Choice = "comment",
                         .Help = "A file holding the comment's bytes (- is\nstandard input)"},
    Option<SetArguments>{.Long = "--from-description",
                         .Flag = &SetArguments::FromDescription,
                         .Choice = "comment",
                         .Help = "Take each file's own description as its comment\n"
                                 "(files without one are left alone)"},
    RecursiveOption<SetArguments>,
    EncodingOption<SetArguments>,
    DescriptionOption<SetArguments>,
    Option<SetArguments>{.Long = "--sidecar-name",
                         .Value = &SetArguments::SidecarNaming,
                         .ValueName = "base|full",
                         .Help = "How a camera RAW file's new XMP sidecar is\n"
                                 "named: photo.xmp (base, the default, which most\n"
                                 "programs read) or photo.CR2.xmp (full)"},
});

inline constexpr auto RemoveOptions = WithSaveOptions(std::array{RecursiveOption<RemoveArguments>});

inline constexpr auto EditOptions = WithSaveOptions(std::array{EncodingOption<EditArguments>});

// There is no --recursive, as the files to change are those the table lists.
inline constexpr auto ImportOptions = WithSaveOptions(std::array{
    Option<ImportArguments>{.Long = "--json",
                            .Flag = &ImportArguments::Json,
                            .Choice = "format",
                            .Help = "TABLE is JSON (needed for - only)"},
    Option<ImportArguments>{
        .Long = "--csv", .Flag = &ImportArguments::Csv, .Choice = "format", .Help = "TABLE is CSV (needed for - only)"},
    EncodingOption<ImportArguments>,
    Option<ImportArguments>{.Long = "--description",
                            .Flag = &ImportArguments::Description,
                            .Help = "Write each text also as the file's description,\n"
                                    "and take exiftool's Description,\n"
                                    "ImageDescription and Caption-Abstract columns"},
});

// Each command's options by name alone, for the completions' test.
struct CommandOptions {
    // Written out by hand in EveryCommandsOptions, apart from the CommandHelp names that Run
    // matches, so a new or renamed command has to be changed in both places.
    std::string_view Name;
    // A view that owns nothing: it points into the spec arrays below, which last as long as the
    // program.
    std::span<const OptionSpec> Options;
};

// Each Option table has a type of its own for its Fields. The specs drop that type, so ShowHelp
// and CommandOptions can take any command's list as a span of OptionSpec. They are named variables
// because the constexpr table below needs spans into static storage.
inline constexpr auto GetOptionSpecs = SpecsOf(GetOptions);
inline constexpr auto SetOptionSpecs = SpecsOf(SetOptions);
inline constexpr auto RemoveOptionSpecs = SpecsOf(RemoveOptions);
inline constexpr auto EditOptionSpecs = SpecsOf(EditOptions);
inline constexpr auto ImportOptionSpecs = SpecsOf(ImportOptions);

// A sixth command needs its row here and the 5 raised, besides its entry in the Commands array of
// CommandLine.cpp.
inline constexpr std::array<CommandOptions, 5> EveryCommandsOptions = {{
    {"get", GetOptionSpecs},
    {"set", SetOptionSpecs},
    {"edit", EditOptionSpecs},
    {"remove", RemoveOptionSpecs},
    {"import", ImportOptionSpecs},
}};

}  // namespace notaline::cli
