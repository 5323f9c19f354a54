// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
#include "cli/CommentEncoding.h"
#include "cli/ExitStatus.h"
#include "cli/FileComments.h"
#include "cli/FileSaver.h"
#include "cli/Output.h"
#include "cli/Payload.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "core/SeenFiles.h"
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

// The comment a row asks for, and the comment segments it replaces: no
// comment (none, or an empty one) takes every comment segment out, as
// `remove` does; a comment replaces the first, as `set` does.
CommentChange ChangeOf(const TableRow& row)
{
    const std::string_view payload = row.Comment ? std::string_view(*row.Comment) : std::string_view();
    return {row.SourceFile, payload, payload.empty() ? CommentsReplaced::Every : CommentsReplaced::First};
}

// Where the legacy rule writes the row's comment in the legacy code page,
// the row holds it so from now on.
void ApplyLegacyRule(TableRow& row, const CommentSegments& segments, LegacyRule* rule)
{
    if (rule == nullptr || !row.Comment)
        return;
    if (std::optional<std::string> converted = rule->Converted(*row.Comment, segments.First))
        row.Comment = std::move(converted);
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

int ListWouldChange(std::vector<TableRow>& rows, LegacyRule* rule)
{
    SeenFiles seen;
    int status = ExitSuccess;
    for (TableRow& row : rows) {
        if (!seen.FirstVisit(row.SourceFile))
            continue;
        CommentSegments segments;
        try {
            segments = ReadFileComments(row.SourceFile);
        } catch (const std::exception& e) {
            FlushOutput();
            ReportFailure(row.SourceFile, e.what());
            status = ExitFailure;
            continue;
        }
        ApplyLegacyRule(row, segments, rule);
        const CommentChange change = ChangeOf(row);
        if (WouldChange(segments, change.Payload, change.Replaced))
            ReportWouldChange(row.SourceFile, change.Payload);
    }
    FlushOutput();
    return status;
}

int SaveChanged(std::vector<TableRow>& rows, const SaveOptions& options, LegacyRule* rule)
{
    SeenFiles seen;
    FileSaver saver(options, rows.size());
    for (TableRow& row : rows) {
        if (!seen.FirstVisit(row.SourceFile)) {
            saver.Skip();
            continue;
        }
        CommentSegments segments;
        try {
            segments = ReadFileComments(row.SourceFile);
        } catch (const std::exception& e) {
            saver.Fail(row.SourceFile, e.what());
            continue;
        }
        ApplyLegacyRule(row, segments, rule);
        CommentChange change = ChangeOf(row);
        // A file whose comment already is the table's keeps its date.
        if (!WouldChange(segments, change.Payload, change.Replaced)) {
            saver.Skip();
            continue;
        }
        saver.Save(std::move(change));
    }
    return saver.Finish();
}

}  // namespace

int ImportTable(const std::string& table, TableFormat format, bool dryRun, const SaveOptions& options,
                std::optional<int> codePage)
{
    if (format == TableFormat::None)
        format = FormatOfName(table);
    if (format == TableFormat::None) {
        ReportFailure(table, "The table's name must end in .json or .csv, or --json or --csv must say its format");
        return ExitUsage;
    }
    std::vector<TableRow> rows;
    try {
        const std::string text = ReadPayload(table);
        rows = format == TableFormat::Json ? ReadJsonTable(text) : ReadCsvTable(text);
        CheckTable(rows);
        if (codePage)
            EncodeEveryComment(rows, *codePage);
    } catch (const TableError& e) {
        ReportFailure(table + ":" + std::to_string(e.Line), e.what());
        return ExitUsage;
    } catch (const Error& e) {
        // A table that cannot be read is one that cannot be taken.
        ReportFailure(table, e.what());
        return ExitUsage;
    }
    LegacyRule legacyRule;
    LegacyRule* rule = codePage ? nullptr : &legacyRule;
    return dryRun ? ListWouldChange(rows, rule) : SaveChanged(rows, options, rule);
}

}  // namespace notaline::cli
