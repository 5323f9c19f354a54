// SPDX-License-Identifier: MIT
#pragma once

#include "core/CommentTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// A JSON comment table in exiftool's layout, written a row at a time: an
// array of objects {"SourceFile": PATH, "Comment": TEXT}, with "Comment"
// left out for a file without a comment segment. The texts as TableText
// makes them, and bytes that are not valid UTF-8 as base64 too; line breaks
// and control characters as JSON escapes.
class JsonTableWriter {
public:
    std::string Row(std::string_view sourceFile, std::optional<std::string_view> comment);
    // What closes the array; with no row, an empty one.
    std::string End() const;

private:
    bool first_ = true;
};

// The rows of a JSON table: what JsonTableWriter and exiftool -json write.
// Keys other than "SourceFile" and "Comment" are ignored; a number is taken
// as its text exactly as written, null or a missing "Comment" as no
// comment, "base64:" texts decoded. Raises a TableError for bad syntax, a
// table that is not an array of objects, an object without a SourceFile
// and a value that is not text.
std::vector<TableRow> ReadJsonTable(std::string_view text);

}  // namespace notaline
