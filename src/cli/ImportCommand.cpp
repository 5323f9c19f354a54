// SPDX-License-Identifier: MIT
#include "cli/ChangeRun.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/Payload.h"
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

// The comment a row asks for, and the comment segments it replaces: an
// empty comment takes every comment segment out, as `remove` does; a
// comment replaces the first, as `set` does.
CommentChange ChangeOf(const TableRow& row)
{
    const std::string_view payload = *row.Comment;
    return {row.SourceFile, payload, payload.empty() ? CommentsReplaced::Every : CommentsReplaced::First};
}

int ImportRows(const std::vector<TableRow>& rows, bool dryRun, const SaveOptions& options)
{
    try {
        ChangeRun run(options, dryRun, rows.size());
        for (const TableRow& row : rows) {
            if (row.ReadError)
                run.LeaveAlone(row.SourceFile, "exiftool could not read it (" + *row.ReadError + ")");
            else if (!row.Comment)
                run.LeaveAlone(row.SourceFile, "its row gives no comment");
            else
                run.Change(ChangeOf(row));
        }
        return run.Finish();
    } catch (const Error& e) {  // only a dry run's list raises here
        ReportFailure("standard output", e.what());
        return ExitFailure;
    }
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
        // Parsed as it is read, so that input that is no table ends the read
        // at once, and the table costs the memory of its rows alone.
        PayloadStream stream(table);
        TableInput input([&stream](std::span<char> block) { return stream.Read(block); });
        rows = CheckTable(format == TableFormat::Json ? ReadJsonTable(input) : ReadCsvTable(input));
    } catch (const TableError& e) {
        ReportFailure(table + ":" + std::to_string(e.Line), e.what());
        return ExitUsage;
    } catch (const Error& e) {
        ReportFailure(table, e.what());
        return ExitFailure;
    }
    return ImportRows(rows, dryRun, options);
}

}  // namespace notaline::cli
