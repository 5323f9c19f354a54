// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionFields.h"
#include "core/CommentTable.h"
#include "core/TableInput.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// A CSV comment table as exiftool -csv writes it: the header
// "SourceFile,Comment", then one row a file, every row ending in LF. A field
// is quoted when it holds a comma, a quote, CR or LF or begins or ends with
// a blank, its quotes doubled. A comment's bytes go in as they are; only
// one that begins with "base64:" itself is written as base64 (TableText).
// A file without a comment gets an empty field.
std::string CsvTableHeader();
std::string CsvTableRow(std::string_view sourceFile, std::optional<std::string_view> comment);
// The same with a column for each of CaptionTags after the comment's; a
// field the photo lacks is empty, which exiftool's import passes over.
std::string CsvCaptionsHeader();
std::string CsvCaptionsRow(std::string_view sourceFile, std::optional<std::string_view> comment,
                           const std::vector<CaptionField>& captions);

// The rows of a CSV table: RFC 4180 and exiftool's variant (rows ending in
// LF or CR LF, line breaks inside quoted fields), after a UTF-8 byte-order
// mark if there is one. The fields are separated by commas, or by
// semicolons or tabs as spreadsheets in many locales save them: the first
// of these that splits the header into a SourceFile column. The columns are found by the header as exiftool's
// import finds them (IsCommentKey, IsErrorKey, SourceFile in any letter
// case); other columns are ignored. An empty Comment field is an empty
// comment; a row too short to reach the Comment column gives none.
// "base64:" texts are decoded. Raises a TableError for a header without
// SourceFile or Comment or with two of either, a quote that is not closed,
// text after a closing quote, a row without a SourceFile, and a field of a
// column it takes that is longer than the longest comment in base64.
// With `descriptions`, the description columns (DescriptionColumnOf) are
// read too, an empty field as none, and a table with one of them needs no
// comment column.
std::vector<TableRow> ReadCsvTable(TableInput& input, bool descriptions);
std::vector<TableRow> ReadCsvTable(std::string_view text, bool descriptions);
std::vector<TableRow> ReadCsvTable(TableInput& input);
std::vector<TableRow> ReadCsvTable(std::string_view text);

}  // namespace notaline
