// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"
#include "cli/ChangeRun.h"
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "cli/Payload.h"
#include "cli/Report.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "platform/AsciiCase.h"
#include "platform/Error.h"

namespace notaline::cli {

namespace {

TableFormat FormatOfName(const std::string& table)
{
    if (EndsWithIgnoringAsciiCase(table, ".json"))
        return TableFormat::Json;
    if (EndsWithIgnoringAsciiCase(table, ".csv"))
        return TableFormat::Csv;
    return TableFormat::None;
}

// The comment a row asks for, in place of every comment segment of its
// file, as `set` does; an empty comment takes them out, as `remove` does.
// With a description, the row's description fields are written too.
CommentChange ChangeOf(const TableRow& row, const std::optional<std::string>& description)
{
    return {row.SourceFile, *row.Comment, CommentsReplaced::Every,
            description ? DescriptionEdits(*description) : MoreEdits{}};
}

// With --description, a row's description columns and its comment stand in
// for each other: a row with only one of them gives both.
void FillCommentsFromDescriptions(std::vector<TableRow>& rows)
{
    for (TableRow& row : rows) {
        if (!row.Comment && !row.ReadError)
            row.Comment = DescriptionOf(row);
    }
}

// Each row's description, in the order of the rows: its description
// columns', or its comment as the table gives it (UTF-8).
std::vector<std::optional<std::string>> DescriptionsOf(const std::vector<TableRow>& rows)
{
    std::vector<std::optional<std::string>> descriptions;
    for (const TableRow& row : rows) {
        const std::optional<std::string> description = DescriptionOf(row);
        descriptions.push_back(description ? description : row.Comment);
    }
    return descriptions;
}

// Every comment of the table in the code page that --encoding names.
void EncodeEveryComment(std::vector<TableRow>& rows, int codePage)
{
    const CommentConversion conversion(CodePage("UTF-8"), 0);  // a table's text is UTF-8 in every locale
    for (TableRow& row : rows) {
        if (!row.Comment)
            continue;
        row.Comment = conversion.InCodePage(*row.Comment, true, codePage);
        if (!row.Comment)
            throw TableError(row.Line, "The comment has a character that --encoding does not have");
    }
}

int ImportRows(const std::vector<TableRow>& rows, const std::vector<std::optional<std::string>>& descriptions,
               bool dryRun, const SaveOptions& options, LegacyRule* legacyRule)
{
    ChangeRun run(options, dryRun, rows.size(), legacyRule, false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        if (row.ReadError)
            run.LeaveAlone(row.SourceFile, "exiftool could not read it (" + *row.ReadError + ")");
        else if (!row.Comment)
            run.LeaveAloneUnlessCommented(row.SourceFile, "its row gives no comment");
        else if (descriptions.empty())
            run.Change(ChangeOf(row, std::nullopt));
        else
            run.Change(ChangeOf(row, descriptions[i]), descriptions[i]);
    }
    return run.Finish();
}

}  // namespace

int ImportTable(const std::string& table, TableFormat format, bool dryRun, const SaveOptions& options,
                std::optional<int> codePage, bool descriptions)
{
    if (format == TableFormat::None)
        format = FormatOfName(table);
    if (format == TableFormat::None) {
        ReportFailure(table, "The table's name must end in .json or .csv, or --json or --csv must say its format");
        return ExitUsage;
    }
    std::vector<TableRow> rows;
    std::vector<std::optional<std::string>> rowDescriptions;
    try {
        // Parsed as it is read, so that input that is no table ends the read
        // at once, and the table costs the memory of its rows alone.
        PayloadStream stream(table);
        TableInput input([&stream](std::span<char> block) { return stream.Read(block); });
        rows = format == TableFormat::Json ? ReadJsonTable(input, descriptions) : ReadCsvTable(input, descriptions);
        if (descriptions)
            FillCommentsFromDescriptions(rows);
        rows = CheckTable(std::move(rows));
        if (descriptions)
            rowDescriptions = DescriptionsOf(rows);
        if (codePage)
            EncodeEveryComment(rows, *codePage);
    } catch (const TableError& e) {
        const std::string what = e.Refusal ? e.File + ": " + MessageFor(*e.Refusal) : std::string(e.what());
        ReportFailure(table + ":" + std::to_string(e.Line), what);
        return ExitUsage;
    } catch (const Error& e) {
        // A table that cannot be read is one that cannot be taken.
        ReportFailure(table, e.what());
        return ExitUsage;
    }
    LegacyRule legacyRule;
    return ImportRows(rows, rowDescriptions, dryRun, options, codePage ? nullptr : &legacyRule);
}

}  // namespace notaline::cli
