// SPDX-License-Identifier: MIT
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
CommentChange ChangeOf(const TableRow& row)
{
    return {row.SourceFile, *row.Comment, CommentsReplaced::Every};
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

int ImportRows(const std::vector<TableRow>& rows, bool dryRun, const SaveOptions& options, LegacyRule* legacyRule)
{
    ChangeRun run(options, dryRun, rows.size(), legacyRule, false);
    for (const TableRow& row : rows) {
        if (row.ReadError)
            run.LeaveAlone(row.SourceFile, "exiftool could not read it (" + *row.ReadError + ")");
        else if (!row.Comment)
            run.LeaveAloneUnlessCommented(row.SourceFile, "its row gives no comment");
        else
            run.Change(ChangeOf(row));
    }
    return run.Finish();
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
        // Parsed as it is read, so that input that is no table ends the read
        // at once, and the table costs the memory of its rows alone.
        PayloadStream stream(table);
        TableInput input([&stream](std::span<char> block) { return stream.Read(block); });
        rows = CheckTable(format == TableFormat::Json ? ReadJsonTable(input) : ReadCsvTable(input));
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
    return ImportRows(rows, dryRun, options, codePage ? nullptr : &legacyRule);
}

}  // namespace notaline::cli
