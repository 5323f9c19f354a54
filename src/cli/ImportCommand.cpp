// SPDX-License-Identifier: MIT
#include "cli/Commands.h"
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

int ListWouldChange(const std::vector<TableRow>& rows)
{
    SeenFiles seen;
    int status = ExitSuccess;
    for (const TableRow& row : rows) {
        if (!seen.FirstVisit(row.SourceFile))
            continue;
        const CommentChange change = ChangeOf(row);
        CommentSegments segments;
        try {
            segments = ReadFileComments(row.SourceFile);
        } catch (const std::exception& e) {
            FlushOutput();
            ReportFailure(row.SourceFile, e.what());
            status = ExitFailure;
            continue;
        }
        if (WouldChange(segments, change.Payload, change.Replaced))
            ReportWouldChange(row.SourceFile, change.Payload);
    }
    FlushOutput();
    return status;
}

int SaveChanged(const std::vector<TableRow>& rows, const SaveOptions& options)
{
    SeenFiles seen;
    FileSaver saver(options, rows.size());
    for (const TableRow& row : rows) {
        if (!seen.FirstVisit(row.SourceFile)) {
            saver.Skip();
            continue;
        }
        CommentChange change = ChangeOf(row);
        try {
            // A file whose comment already is the table's keeps its date.
            if (!WouldChange(ReadFileComments(row.SourceFile), change.Payload, change.Replaced)) {
                saver.Skip();
                continue;
            }
        } catch (const std::exception& e) {
            saver.Fail(row.SourceFile, e.what());
            continue;
        }
        saver.Save(std::move(change));
    }
    return saver.Finish();
}

}  // namespace

int ImportTable(const std::string& table, TableFormat format, bool dryRun, const SaveOptions& options)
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
    } catch (const TableError& e) {
        ReportFailure(table + ":" + std::to_string(e.Line), e.what());
        return ExitUsage;
    } catch (const Error& e) {
        // A table that cannot be read is one that cannot be taken.
        ReportFailure(table, e.what());
        return ExitUsage;
    }
    return dryRun ? ListWouldChange(rows) : SaveChanged(rows, options);
}

}  // namespace notaline::cli
