// SPDX-License-Identifier: MIT
#pragma once

#include "core/CommentTable.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"

#include <string>
#include <vector>

namespace notaline::test {

// Whole tables of `rows`, as get --json and get --csv write them row by row.
// Header-only, so that the fuzz targets use them without the tests' library.

inline std::string WrittenJson(const std::vector<TableRow>& rows)
{
    JsonTableWriter writer;
    std::string table;
    for (const TableRow& row : rows)
        table += writer.Row(row.SourceFile, row.Comment);
    return table + writer.End();
}

inline std::string WrittenCsv(const std::vector<TableRow>& rows)
{
    std::string table = CsvTableHeader();
    for (const TableRow& row : rows)
        table += CsvTableRow(row.SourceFile, row.Comment);
    return table;
}

}  // namespace notaline::test
