// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// One row of a comment table, the shape that exiftool's -json and -csv
// share: a file and its comment.
struct TableRow {
    std::string SourceFile;
    // Written: none for a file without a comment segment. Read: none when
    // the row gives no comment (its file is left as it is); empty when it
    // gives an empty one, which removes the comment.
    std::optional<std::string> Comment;
    std::size_t Line = 0;  // where the row begins in a table read
    // exiftool's error for a file it could not read; the file is left as it is.
    std::optional<std::string> ReadError;
    // The texts of the description columns, when the table is read for
    // them; none where the row gives none.
    std::optional<std::string> ImageDescription;
    std::optional<std::string> Description;
    std::optional<std::string> CaptionAbstract;
};

// The columns of a table that hold a photo's description, as exiftool names
// them, with or without their groups: "ImageDescription" ("EXIF:", "IFD0:"),
// "Description" ("XMP:", "XMP-dc:", "MWG:", "Composite:"), "Caption-Abstract"
// ("IPTC:"), each also under "Image:".
enum class DescriptionColumn { ImageDescription, Description, CaptionAbstract };
std::optional<DescriptionColumn> DescriptionColumnOf(std::string_view key);
// The row's field for the column.
std::optional<std::string>& DescriptionField(TableRow& row, DescriptionColumn column);

// The row's description in the Metadata Working Group's reading order: the
// ImageDescription unless it is blank, then the Description, then the
// Caption-Abstract; none when the row gives none.
std::optional<std::string> DescriptionOf(const TableRow& row);

// A table that cannot be taken: the line where it goes wrong and what does.
class TableError : public Error {
public:
    TableError(std::size_t line, const std::string& message) : Error(message), Line(line) {}
    // A row whose file or comment is refused: the row's file and the error
    // that refuses it, which each edge words in its own way.
    TableError(std::size_t line, const std::string& file, const Error& refusal)
        : Error(file + ": " + refusal.what()), Line(line), File(file), Refusal(refusal)
    {
    }
    std::size_t Line;
    std::string File;
    std::optional<Error> Refusal;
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

// Whether a table's key, or a CSV column's name, names the tag `tag` as
// exiftool's import takes it: the tag's name in any letter case, after any
// number of group names from `groups` (in any letter case, or empty), each
// followed by a colon: "Comment", "comment", "File:Comment" (-G), "Image:Comment".
bool NamesTag(std::string_view key, std::string_view tag, std::initializer_list<std::string_view> groups = {});
// The keys of a row's comment and of exiftool's error for a file it could
// not read, with the groups exiftool reports them in.
bool IsCommentKey(std::string_view key);
bool IsErrorKey(std::string_view key);

// Checks a table as a whole before any file is touched, and answers the
// rows to import, in table order. Refuses a SourceFile of "*" (exiftool's
// row for every file), a name failing the name test, a comment too long
// for a comment segment, and one file (by device and inode, links followed;
// by name when it does not exist) listed twice with different comments.
// The later rows of a file listed twice with the same comment are dropped.
std::vector<TableRow> CheckTable(std::vector<TableRow> rows);

}  // namespace notaline
