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

// A JSON comment table in exiftool's layout, written a row at a time: an
// array of objects {"SourceFile": PATH, "Comment": TEXT}, with "Comment"
// left out for a file without a comment segment. The texts as TableText
// makes them, and bytes that are not valid UTF-8 as base64 too; line breaks
// and control characters as JSON escapes.
class JsonTableWriter {
public:
    // `captions` adds a key for each caption field after the comment's.
    std::string Row(std::string_view sourceFile, std::optional<std::string_view> comment,
                    const std::vector<CaptionField>& captions = {});
    // What closes the array; with no row, an empty one.
    std::string End() const;

private:
    bool first_ = true;
};

// The rows of a JSON table: what JsonTableWriter and exiftool -json write,
// after a UTF-8 byte-order mark if there is one. The keys are found as
// exiftool's import finds them (IsCommentKey, IsErrorKey, SourceFile in any
// letter case); others are ignored. A number is taken as its text exactly
// as written; a missing or null comment is none, so the file is left as it
// is; "base64:" texts are decoded. Raises a TableError for bad syntax, a
// table that is not an array of objects, an object without a SourceFile or
// with two comment keys, a value that is not text, and a table in which no
// object has a comment key.
// With `descriptions`, the description columns (DescriptionColumnOf) are
// read too, and a table with one of them needs no comment key.
std::vector<TableRow> ReadJsonTable(TableInput& input, bool descriptions);
std::vector<TableRow> ReadJsonTable(std::string_view text, bool descriptions);
std::vector<TableRow> ReadJsonTable(TableInput& input);
std::vector<TableRow> ReadJsonTable(std::string_view text);

}  // namespace notaline
