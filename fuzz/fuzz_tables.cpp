// SPDX-License-Identifier: MIT
// The comment tables that import reads: any bytes as a JSON or a CSV table
// either are refused with a TableError or give rows; rows written back as
// the same kind of table and read again come back the same, byte for byte.
#include "ScratchFolder.h"

#include "core/CommentTable.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "support/WrittenTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace notaline;
using fuzz::Fail;

bool SameRows(const std::vector<TableRow>& a, const std::vector<TableRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].SourceFile != b[i].SourceFile || a[i].Comment != b[i].Comment)
            return false;
    return true;
}

template <typename Read, typename Write>
void RoundTrip(std::string_view bytes, Read read, Write write, const char* what)
{
    std::vector<TableRow> rows;
    try {
        rows = read(bytes);
    } catch (const TableError&) {
        return;
    }
    // A row without a comment is written as an empty one by CSV (an empty
    // field) and by JSON as none; both read an empty one back as empty.
    for (TableRow& row : rows)
        if (!row.Comment)
            row.Comment = "";
    try {
        if (!SameRows(read(write(rows)), rows))
            Fail(what);
    } catch (const TableError&) {
        Fail(what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The readers of whole texts, not those of a table still coming in.
    const auto readJson = [](std::string_view text) { return ReadJsonTable(text); };
    const auto readCsv = [](std::string_view text) { return ReadCsvTable(text); };
    RoundTrip(bytes, readJson, test::WrittenJson, "a JSON table's rows do not come back from their own table");
    RoundTrip(bytes, readCsv, test::WrittenCsv, "a CSV table's rows do not come back from their own table");
    return 0;
}
