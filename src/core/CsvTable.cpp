// SPDX-License-Identifier: MIT
#include "core/CsvTable.h"

#include <algorithm>

namespace notaline {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Field(std::string_view text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos
                        || (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
    if (!quoted)
        return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

// Reads the table's records one at a time, with the line each begins on.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    std::size_t Line() const { return line_; }

    std::vector<std::string> Next()
    {
        std::vector<std::string> fields;
        for (;;) {
            fields.push_back(NextField());
            if (AtEnd())
                return fields;
            const char separator = text_[at_++];
            if (separator == '\n') {
                ++line_;
                return fields;
            }
        }
    }

private:
    // A field, up to and not including the comma or line feed after it.
    std::string NextField()
    {
        if (!AtEnd() && text_[at_] == '"')
            return QuotedField();
        const std::size_t end = std::min(text_.find_first_of(",\n", at_), text_.size());
        std::string_view field = text_.substr(at_, end - at_);
        at_ = end;
        if (field.ends_with('\r') && (AtEnd() || text_[at_] == '\n'))
            field.remove_suffix(1);  // a row ending in CR LF
        return std::string(field);
    }

    std::string QuotedField()
    {
        const std::size_t startLine = line_;
        std::string field;
        for (++at_;; ++at_) {
            if (AtEnd())
                throw TableError(startLine, "A quoted field is not closed");
            const char c = text_[at_];
            if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                ++at_;
            } else if (c == '"') {
                ++at_;
                break;
            } else if (c == '\n') {
                ++line_;
            }
            field += c;
        }
        if (!AtEnd() && text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
            ++at_;  // a row ending in CR LF
        if (!AtEnd() && text_[at_] != ',' && text_[at_] != '\n')
            throw TableError(line_, "Text after the closing quote of a field");
        return field;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// The one column whose name passes `names`: none, or a TableError when
// several do, since the table would not say which one counts.
template <typename Names>
std::optional<std::size_t> ColumnOf(const std::vector<std::string>& header, Names names, std::string_view what)
{
    std::optional<std::size_t> found;
    for (std::size_t column = 0; column < header.size(); ++column) {
        if (!names(header[column]))
            continue;
        if (found)
            throw TableError(1, "The header has two " + std::string(what) + " columns: " + header[*found] + " and "
                                    + header[column]);
        found = column;
    }
    return found;
}

bool IsEmptyRecord(const std::vector<std::string>& fields)
{
    return fields.size() == 1 && fields.front().empty();
}

}  // namespace

std::string CsvTableHeader()
{
    return "SourceFile,Comment\n";
}

std::string CsvTableRow(std::string_view sourceFile, std::optional<std::string_view> comment)
{
    return Field(TableText(sourceFile)) + ',' + (comment ? Field(TableText(*comment)) : "") + '\n';
}

std::vector<TableRow> ReadCsvTable(std::string_view text)
{
    RecordReader reader(WithoutByteOrderMark(text));
    const std::vector<std::string> header = reader.AtEnd() ? std::vector<std::string>{} : reader.Next();
    const std::optional<std::size_t> sourceColumn = ColumnOf(
        header, [](std::string_view name) { return NamesTag(name, "SourceFile"); }, "SourceFile");
    const std::optional<std::size_t> commentColumn = ColumnOf(header, IsCommentKey, "Comment");
    const std::optional<std::size_t> errorColumn = ColumnOf(header, IsErrorKey, "Error");
    if (!sourceColumn)
        throw TableError(1, "The header has no SourceFile column");
    // A table without a comment column asks for no comment: taking its
    // rows as empty comments would remove every one.
    if (!commentColumn)
        throw TableError(1, "The header has no Comment column");

    std::vector<TableRow> rows;
    while (!reader.AtEnd()) {
        const std::size_t line = reader.Line();
        const std::vector<std::string> fields = reader.Next();
        if (IsEmptyRecord(fields))
            continue;
        TableRow row;
        row.Line = line;
        const auto field = [&fields](std::optional<std::size_t> column) {
            return column && *column < fields.size() ? std::optional(fields[*column]) : std::nullopt;
        };
        try {
            if (const auto source = field(sourceColumn))
                row.SourceFile = BytesOfTableText(*source);
            if (const auto comment = field(commentColumn))
                row.Comment = BytesOfTableText(*comment);
        } catch (const Error& e) {
            throw TableError(line, e.what());
        }
        if (const auto error = field(errorColumn); error && !error->empty())
            row.ReadError = *error;
        if (row.SourceFile.empty())
            throw TableError(line, "A row without SourceFile");
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace notaline
