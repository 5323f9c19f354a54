// SPDX-License-Identifier: MIT
#include "core/JsonTable.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>

namespace notaline {

namespace {

using Json = nlohmann::ordered_json;

// Walks the table's characters for the JSON reader as they come in, and
// counts the lines it has passed, so that every event of the reader knows
// its line. The end is the iterator without input.
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    LineCountingIterator(TableInput* input, std::size_t* line) : input_(input), line_(line) {}

    reference operator*() const { return static_cast<char>(input_->Peek()); }
    LineCountingIterator& operator++()
    {
        if (input_->Get() == '\n')
            ++*line_;
        return *this;
    }
    bool operator==(const LineCountingIterator& other) const { return AtEnd() == other.AtEnd(); }

private:
    bool AtEnd() const { return input_ == nullptr || input_->AtEnd(); }

    TableInput* input_;
    std::size_t* line_;
};

// Builds the rows from the reader's events. Depth 1 is the table's array,
// depth 2 a row's object; values nested deeper belong to other keys.
class RowCollector : public nlohmann::json_sax<Json> {
public:
    RowCollector(const std::size_t& line, bool descriptions) : line_(line), descriptions_(descriptions) {}

    std::vector<TableRow> Rows;
    std::optional<TableError> Failure;
    bool HasComment = false;  // whether any object has a comment key, or a description key taken

    bool null() override { return Scalar(std::nullopt); }
    bool boolean(bool) override { return Scalar(std::nullopt, "is not text"); }
    bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& written) override { return Scalar(written); }
    bool string(string_t& value) override { return Scalar(value); }
    bool binary(binary_t&) override { return Scalar(std::nullopt, "is not text"); }

    bool start_object(std::size_t) override
    {
        if (depth_ == 0)
            return Fail("The table is not an array of objects");
        if (IsTakenKey())
            return Fail(key_ + " is not text");
        if (depth_ == 1) {
            Rows.emplace_back().Line = line_;
            hasSourceFile_ = false;
            commentKey_.clear();
        }
        return Enter();
    }
    bool end_object() override
    {
        --depth_;
        if (depth_ == 1 && !hasSourceFile_)
            return Fail("An object without SourceFile", Rows.back().Line);
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (depth_ == 1)
            return Fail("The table is not an array of objects");
        if (IsTakenKey())
            return Fail(key_ + " is not text");
        return Enter();
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool key(string_t& name) override
    {
        if (depth_ != 2)
            return true;
        key_ = name;
        if (descriptions_ && DescriptionColumnOf(name))
            HasComment = true;
        if (!IsCommentKey(name))
            return true;
        if (!commentKey_.empty())
            return Fail("An object with two Comment keys: " + commentKey_ + " and " + name);
        commentKey_ = name;
        HasComment = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        // The library's message after its own prefix and position.
        std::string_view message = error.what();
        if (const std::size_t colon = message.find(": "); colon != std::string_view::npos)
            message.remove_prefix(colon + 2);
        return Fail("JSON: " + std::string(message));
    }

private:
    enum class Key { Other, SourceFile, Comment, Error, Description };

    // Which key the value that follows belongs to, of those the table is read for.
    Key TakenKey() const
    {
        if (depth_ != 2)
            return Key::Other;
        if (NamesTag(key_, "SourceFile"))
            return Key::SourceFile;
        if (IsCommentKey(key_))
            return Key::Comment;
        if (descriptions_ && DescriptionColumnOf(key_))
            return Key::Description;
        return IsErrorKey(key_) ? Key::Error : Key::Other;
    }
    bool IsTakenKey() const { return TakenKey() != Key::Other; }

    bool Enter()
    {
        ++depth_;
        key_.clear();
        return true;
    }

    // A value that is no array or object; `refusal` when it cannot be text.
    // A null comment is no comment: the file is left as it is.
    bool Scalar(std::optional<std::string> text, const char* refusal = nullptr)
    {
        if (depth_ < 2)
            return Fail("The table is not an array of objects");
        const Key key = TakenKey();
        if (key == Key::Other)
            return true;
        if (refusal || (key == Key::SourceFile && !text))
            return Fail(key_ + " " + (refusal ? refusal : "is not text"));
        if (!text)
            return true;
        try {
            std::string bytes = BytesOfTableText(*text);
            if (key == Key::SourceFile) {
                Rows.back().SourceFile = std::move(bytes);
                hasSourceFile_ = true;
            } else if (key == Key::Comment) {
                Rows.back().Comment = std::move(bytes);
            } else if (key == Key::Description) {
                DescriptionField(Rows.back(), *DescriptionColumnOf(key_)) = std::move(bytes);
            } else {
                Rows.back().ReadError = std::move(bytes);
            }
        } catch (const Error& e) {
            return Fail(key_ + ": " + e.what());
        }
        return true;
    }

    bool Fail(const std::string& message, std::optional<std::size_t> line = std::nullopt)
    {
        Failure.emplace(line.value_or(line_), message);
        return false;
    }

    const std::size_t& line_;
    bool descriptions_;
    int depth_ = 0;
    std::string key_;
    std::string commentKey_;  // the comment's key in the object being read
    bool hasSourceFile_ = false;
};

// A value as a JSON string. JSON text is UTF-8: bytes that are not go as
// base64, as do those that look like it (TableText).
std::string Quoted(std::string_view bytes)
{
    const std::string text = TableText(bytes);
    try {
        return Json(text).dump();
    } catch (const Json::type_error&) {  // the library's own check of the UTF-8
        return Json(Base64TableText(bytes)).dump();
    }
}

}  // namespace

std::string JsonTableWriter::Row(std::string_view sourceFile, std::optional<std::string_view> comment,
                                 const std::vector<CaptionField>& captions)
{
    std::string row = first_ ? "[{\n" : ",\n{\n";
    first_ = false;
    row += "  \"SourceFile\": " + Quoted(sourceFile);
    if (comment)
        row += ",\n  \"Comment\": " + Quoted(*comment);
    for (const CaptionField& field : captions)
        row += ",\n  \"" + std::string(field.Tag) + "\": " + Quoted(field.Text);
    row += "\n}";
    return row;
}

std::string JsonTableWriter::End() const
{
    return first_ ? "[]\n" : "]\n";
}

std::vector<TableRow> ReadJsonTable(TableInput& input, bool descriptions)
{
    std::size_t line = 1;
    RowCollector collector(line, descriptions);
    const LineCountingIterator begin(&input, &line);
    const LineCountingIterator end(nullptr, &line);
    if (!Json::sax_parse(begin, end, &collector))
        throw collector.Failure.value_or(TableError(line, "The table cannot be read"));
    // A table whose objects have no comment key asks for no comment, like a
    // CSV table without a comment column.
    if (!collector.Rows.empty() && !collector.HasComment)
        throw TableError(1, "No object has a Comment key");
    return std::move(collector.Rows);
}

std::vector<TableRow> ReadJsonTable(std::string_view text, bool descriptions)
{
    TableInput input(text);
    return ReadJsonTable(input, descriptions);
}

std::vector<TableRow> ReadJsonTable(TableInput& input)
{
    return ReadJsonTable(input, false);
}

std::vector<TableRow> ReadJsonTable(std::string_view text)
{
    return ReadJsonTable(text, false);
}

}  // namespace notaline
