// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// One row of a comment table, the shape that exiftool's -json and -csv
// share: a file and its comment.
struct TableRow {
    std::string SourceFile;
    std::optional<std::string> Comment;  // none: no comment segment
    std::size_t Line = 0;                // where the row begins in a table read
};

// A table that cannot be taken: the line where it goes wrong and what does.
class TableError : public Error {
public:
    TableError(std::size_t line, const std::string& message) : Error(message), Line(line) {}
    std::size_t Line;
};

// The text that stands for a value's bytes in a table: the bytes as they
// are, but bytes that begin with "base64:" themselves as "base64:" and
// their base64, exiftool's convention, so that they come back byte for byte.
std::string TableText(std::string_view bytes);

// "base64:" and the base64 of the bytes.
std::string Base64TableText(std::string_view bytes);

// The bytes a table's text stands for: "base64:" values decoded. Raises an
// Error for a "base64:" value that is not base64.
std::string BytesOfTableText(std::string_view text);

// Refuses, before any file is touched, a table that cannot be imported as a
// whole: a SourceFile of "*" (exiftool's row for every file), one listed
// twice, or one failing the name test.
void CheckTable(const std::vector<TableRow>& rows);

}  // namespace notaline
