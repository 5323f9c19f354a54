// SPDX-License-Identifier: MIT
#include "core/CsvTable.h"

#include "formats/JpegName.h"

#include <algorithm>
#include <array>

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

// The longest field a comment table needs to hold: the longest comment
// written as base64. Anything longer is no comment and no file's name, and
// holding it could take all the memory (a table read from /dev/zero).
constexpr std::size_t MaxFieldBytes = 7 + (MaxCommentPayload + 2) / 3 * 4;

// Reads the table's records one at a time as they come in, with the line
// each begins on.
class RecordReader {
public:
    // `separator`: the byte between fields; `line`: the line the input begins on.
    RecordReader(TableInput& input, char separator, std::size_t line = 1)
        : input_(input), separator_(separator), line_(line)
    {
    }

    bool AtEnd() { return input_.AtEnd(); }
    std::size_t Line() const { return line_; }
    // Whether the last record was an empty line, which holds no row.
    bool WasEmptyLine() const { return emptyLine_; }

    // The fields of the next record; those of columns that `kept` does not
    // hold are passed over and come back empty, however long they are.
    std::vector<std::string> Next(const std::vector<bool>& kept = {})
    {
        std::vector<std::string> fields;
        for (;;) {
            const std::size_t column = fields.size();
            length_ = 0;
            lastByte_ = 0;
            fields.push_back(NextField(kept.empty() || (column < kept.size() && kept[column])));
            emptyLine_ = column == 0 && length_ == 0;
            const int separator = input_.Get();
            if (separator < 0)
                return fields;
            if (separator == '\n') {
                ++line_;
                return fields;
            }
            emptyLine_ = false;
        }
    }

private:
    // A field, up to and not including the separator or line feed after it.
    std::string NextField(bool kept)
    {
        if (input_.Peek() == '"')
            return QuotedField(kept);
        std::string field;
        for (int c = input_.Peek(); c >= 0 && c != separator_ && c != '\n'; c = input_.Peek())
            Keep(field, static_cast<char>(input_.Get()), kept);
        const int next = input_.Peek();
        if (lastByte_ == '\r' && length_ > 0 && (next < 0 || next == '\n')) {
            --length_;  // a row ending in CR LF
            if (!field.empty())
                field.pop_back();
        }
        return field;
    }

    std::string QuotedField(bool kept)
    {
        const std::size_t startLine = line_;
        std::string field;
        input_.Get();
        ++length_;
        for (;;) {
            const int c = input_.Get();
            if (c < 0)
                throw TableError(startLine, "A quoted field is not closed");
            if (c == '"' && input_.Peek() != '"')
                break;
            if (c == '"')
                input_.Get();  // a doubled quote stands for one
            else if (c == '\n')
                ++line_;
            Keep(field, static_cast<char>(c), kept);
        }
        if (input_.Peek() == '\r') {
            input_.Get();  // a row ending in CR LF
            if (input_.Peek() != '\n')
                throw TableError(line_, "Text after the closing quote of a field");
        }
        if (const int next = input_.Peek(); next >= 0 && next != separator_ && next != '\n')
            throw TableError(line_, "Text after the closing quote of a field");
        return field;
    }

    void Keep(std::string& field, char c, bool kept)
    {
        ++length_;
        lastByte_ = c;
        if (!kept)
            return;
        if (field.size() == MaxFieldBytes)
            throw TableError(line_, "A field longer than any comment or file name");
        field += c;
    }

    TableInput& input_;
    char separator_;
    std::size_t line_;
    std::size_t length_ = 0;  // the bytes of the field being read, kept or not
    char lastByte_ = 0;       // the field's last byte so far
    bool emptyLine_ = false;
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

// The header line as it stands, with its line feed (one inside quotes
// belongs to the line), and the line the rows begin on.
struct HeaderLine {
    std::string Text;
    std::size_t RowsLine = 2;
};

HeaderLine ReadHeaderLine(TableInput& input)
{
    HeaderLine header;
    bool quoted = false;
    for (int c = input.Get(); c >= 0; c = input.Get()) {
        if (header.Text.size() == MaxFieldBytes)
            throw TableError(1, "A field longer than any comment or file name");
        header.Text += static_cast<char>(c);
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            break;
        else if (c == '\n')
            ++header.RowsLine;
    }
    return header;
}

// Spreadsheets save CSV with the separator of their locale: a comma, or in
// much of Europe a semicolon, or a tab. The header alone tells which: the
// first of them that splits it into a SourceFile column.
constexpr std::string_view Separators = ",;\t";

struct Header {
    char Separator;
    std::vector<std::string> Columns;
    std::size_t SourceColumn;
};

Header SplitHeader(const std::string& line)
{
    for (const char separator : Separators) {
        TableInput input(line);
        RecordReader reader(input, separator);
        std::vector<std::string> columns;
        try {
            columns = reader.AtEnd() ? std::vector<std::string>{} : reader.Next();
        } catch (const TableError&) {
            continue;  // '"SourceFile";"Comment"' split at commas: text after a quote
        }
        const std::optional<std::size_t> source = ColumnOf(
            columns, [](std::string_view name) { return NamesTag(name, "SourceFile"); }, "SourceFile");
        if (source)
            return {separator, std::move(columns), *source};
    }
    throw TableError(1, "The header has no SourceFile column, split at commas, semicolons or tabs");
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

std::string CsvCaptionsHeader()
{
    std::string header = "SourceFile,Comment";
    for (const std::string_view tag : CaptionTags)
        header += "," + std::string(tag);
    return header + '\n';
}

std::string CsvCaptionsRow(std::string_view sourceFile, std::optional<std::string_view> comment,
                           const std::vector<CaptionField>& captions)
{
    std::string row = CsvTableRow(sourceFile, comment);
    row.pop_back();
    auto field = captions.begin();
    for (const std::string_view tag : CaptionTags) {
        row += ',';
        if (field != captions.end() && field->Tag == tag)
            row += Field(TableText((field++)->Text));
    }
    return row + '\n';
}

std::vector<TableRow> ReadCsvTable(TableInput& input, bool descriptions)
{
    const HeaderLine line = ReadHeaderLine(input);
    const auto [separator, header, sourceColumn] = SplitHeader(line.Text);
    const std::optional<std::size_t> commentColumn = ColumnOf(header, IsCommentKey, "Comment");
    const std::optional<std::size_t> errorColumn = ColumnOf(header, IsErrorKey, "Error");
    std::array<std::optional<std::size_t>, 3> descriptionColumns;
    if (descriptions) {
        for (std::size_t kind = 0; kind < descriptionColumns.size(); ++kind)
            descriptionColumns[kind] = ColumnOf(
                header,
                [kind](std::string_view name) {
                    return DescriptionColumnOf(name) == static_cast<DescriptionColumn>(kind);
                },
                "description");
    }
    // A table without a comment column asks for no comment: taking its
    // rows as empty comments would remove every one.
    if (!commentColumn && std::ranges::none_of(descriptionColumns, [](auto column) { return column.has_value(); }))
        throw TableError(1, "The header has no Comment column");

    std::vector<bool> kept(header.size());
    for (const std::optional<std::size_t> column : {std::optional(sourceColumn), commentColumn, errorColumn})
        if (column)
            kept[*column] = true;
    for (const std::optional<std::size_t> column : descriptionColumns)
        if (column)
            kept[*column] = true;

    RecordReader reader(input, separator, line.RowsLine);
    std::vector<TableRow> rows;
    while (!reader.AtEnd()) {
        const std::size_t line = reader.Line();
        const std::vector<std::string> fields = reader.Next(kept);
        if (reader.WasEmptyLine())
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
            // An empty description field gives none, as exiftool's import
            // passes it over.
            for (std::size_t kind = 0; kind < descriptionColumns.size(); ++kind)
                if (const auto text = field(descriptionColumns[kind]); text && !text->empty())
                    DescriptionField(row, static_cast<DescriptionColumn>(kind)) = BytesOfTableText(*text);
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

std::vector<TableRow> ReadCsvTable(std::string_view text, bool descriptions)
{
    TableInput input(text);
    return ReadCsvTable(input, descriptions);
}

std::vector<TableRow> ReadCsvTable(TableInput& input)
{
    return ReadCsvTable(input, false);
}

std::vector<TableRow> ReadCsvTable(std::string_view text)
{
    return ReadCsvTable(text, false);
}

}  // namespace notaline
