// SPDX-License-Identifier: MIT
#include "core/CommentTable.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "support/TempDir.h"
#include "support/WrittenTable.h"

#include <algorithm>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace notaline {
namespace {

using Comment = std::optional<std::string>;
using test::WrittenCsv;
using test::WrittenJson;

// Values that every table must carry back byte for byte.
const std::vector<TableRow> AwkwardRows = {
    {"photos/2024/a.jpg", "plain", 0},
    {"with, comma \"quote\" .jpg", " blank at both ends ", 0},
    {"new\nline.jpg", "CR LF\r\nand LF\nand tab\t", 0},
    {"latin1-\xe9.jpg", "not UTF-8: \xff\xfe", 0},
    {"base64.jpg", "base64:looks encoded", 0},
    {"none.jpg", std::nullopt, 0},
    {"number.jpg", "42", 0},
    {"longest.jpg", std::string(65533, 'x'), 0},
};

// `noComment`: what a row written without a comment reads back as.
void ExpectSameFilesAndComments(const std::vector<TableRow>& read, const std::vector<TableRow>& written,
                                const Comment& noComment)
{
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].SourceFile, written[i].SourceFile);
        // A row without a comment differs by format: none.jpg is expected back as no value from
        // JSON but as an empty string from CSV.
        EXPECT_EQ(read[i].Comment, written[i].Comment ? written[i].Comment : noComment) << written[i].SourceFile;
    }
}

TEST(CommentTables, EveryValueComesBackByteForByte)
{
    // JSON leaves the key out, which leaves the file alone; CSV has an empty
    // field, which removes a comment.
    ExpectSameFilesAndComments(ReadJsonTable(WrittenJson(AwkwardRows)), AwkwardRows, std::nullopt);
    ExpectSameFilesAndComments(ReadCsvTable(WrittenCsv(AwkwardRows)), AwkwardRows, "");
}

// A table read as it comes in, in blocks of any size, gives the rows of
// the whole text.
TEST(CommentTables, ATableReadInSmallBlocksGivesTheSameRows)
{
    // The function pointer type picks the overloads that read from a TableInput. The last table
    // adds CR LF line ends and a blank line between rows, which must not upset the line numbers.
    const std::pair<std::string, std::vector<TableRow> (*)(TableInput&)> tables[] = {
        {WrittenJson(AwkwardRows), ReadJsonTable},
        {WrittenCsv(AwkwardRows), ReadCsvTable},
        {"SourceFile,Comment\r\na.jpg,\"x\"\r\n\r\nb.jpg,y\r\n", ReadCsvTable},
    };
    for (const auto& [text, read] : tables) {
        TableInput whole(text);
        const std::vector<TableRow> expected = read(whole);
        // With blocks of one byte, every CR LF, doubled quote and escape sequence is split between
        // two reads; 2 and 7 move the splits to other places.
        for (std::size_t blockSize : {1, 2, 7}) {
            SCOPED_TRACE(text.substr(0, 20) + " in blocks of " + std::to_string(blockSize));
            // Begins at the start of the text again for each block size, and must outlive the
            // input, whose callback moves it forward.
            std::string_view rest = text;
            TableInput input([&](std::span<char> block) {
                // Gives no more than the block holds, the size under test or what is left. Once
                // the text is used up the count is 0, which marks the end.
                const std::size_t count = std::min({block.size(), blockSize, rest.size()});
                rest.copy(block.data(), count);
                rest.remove_prefix(count);
                return count;
            });
            const std::vector<TableRow> rows = read(input);
            ASSERT_EQ(rows.size(), expected.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].SourceFile, expected[i].SourceFile);
                EXPECT_EQ(rows[i].Comment, expected[i].Comment);
                // Line numbers are compared too, since a line end split between blocks could be
                // counted twice or missed.
                EXPECT_EQ(rows[i].Line, expected[i].Line);
            }
        }
    }
}

TEST(JsonTable, IsWrittenInExiftoolsLayout)
{
    EXPECT_EQ(WrittenJson({}), "[]\n");
    // A missing comment leaves the key out, while an empty one is written as "". The name starting
    // with byte FF is not UTF-8, so all of it is written in base64: FF 2E 6A 70 67 becomes
    // /y5qcGc=.
    EXPECT_EQ(WrittenJson({{"a.jpg", "line\nbreak\x1b", 0}, {"b.jpg", std::nullopt, 0}, {"\xff.jpg", "", 0}}),
              "[{\n"
              "  \"SourceFile\": \"a.jpg\",\n"
              "  \"Comment\": \"line\\nbreak\\u001b\"\n"
              "},\n"
              "{\n"
              "  \"SourceFile\": \"b.jpg\"\n"
              "},\n"
              "{\n"
              "  \"SourceFile\": \"base64:/y5qcGc=\",\n"
              "  \"Comment\": \"\"\n"
              "}]\n");
}

TEST(JsonTable, TakesWhatExiftoolWrites)
{
    const std::vector<TableRow> rows = ReadJsonTable(R"([{
  "SourceFile": "a.jpg",
  "Comment": 1.50
},
{
  "SourceFile": "b.jpg",
  "ExifTool:Other": {"nested": [1, {"Comment": "not this"}]},
  "Comment": -7
},
{"SourceFile": "c.jpg", "Comment": null},
{"SourceFile": "d.jpg", "Comment": "base64:AP8="},
{"Comment": "x", "SourceFile": "e.jpg"}])");

    ASSERT_EQ(rows.size(), 5u);
    // A number keeps the spelling it has in the table; going through a numeric type would lose the
    // last zero.
    EXPECT_EQ(rows[0].Comment, Comment("1.50"));
    EXPECT_EQ(rows[1].Comment, Comment("-7"));
    EXPECT_EQ(rows[1].Line, 5u);
    // A null reads the same as a key left out: the row asks for nothing.
    EXPECT_EQ(rows[2].Comment, std::nullopt);
    // The length is given because the first byte is NUL, where a plain C string would end.
    EXPECT_EQ(rows[3].Comment, Comment(std::string("\0\xff", 2)));
    // The keys of a row may come in either order.
    EXPECT_EQ(rows[4].SourceFile, "e.jpg");
    EXPECT_EQ(rows[4].Line, 12u);
}

TEST(CsvTable, QuotesOnlyTheFieldsThatNeedIt)
{
    // A separator, a quote, a line break or a blank at either end calls for quotes, and quotes
    // inside are doubled. Bytes that are not UTF-8 are written as they are, without the base64
    // used in JSON.
    EXPECT_EQ(WrittenCsv({{"a.jpg", "plain text", 0},
                          {"b.jpg", std::nullopt, 0},
                          {"c.jpg", "a,b", 0},
                          {"d.jpg", "say \"hi\"", 0},
                          {"e.jpg", "two\nlines", 0},
                          {"f.jpg", " lead", 0},
                          {"g.jpg", "trail\t", 0},
                          {"h.jpg", "\xff raw", 0}}),
              "SourceFile,Comment\n"
              "a.jpg,plain text\n"
              "b.jpg,\n"
              "c.jpg,\"a,b\"\n"
              "d.jpg,\"say \"\"hi\"\"\"\n"
              "e.jpg,\"two\nlines\"\n"
              "f.jpg,\" lead\"\n"
              "g.jpg,\"trail\t\"\n"
              "h.jpg,\xff raw\n");
}

TEST(CsvTable, TakesExiftoolsVariantAndOtherColumns)
{
    const std::vector<TableRow> rows = ReadCsvTable(
        "SourceFile,Other,Comment\r\n"
        "a.jpg,x,one\r\n"
        "b.jpg,\"y\r\nz\",\"two\r\nlines\"\r\n"
        "c.jpg,,\n"
        "d.jpg\n"
        "\n");

    // The blank line at the end makes no row, whereas d.jpg, which stops before the Comment
    // column, does.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Comment, Comment("one"));
    EXPECT_EQ(rows[1].Comment, Comment("two\r\nlines"));
    EXPECT_EQ(rows[2].Comment, Comment(""));  // asks for no comment
    EXPECT_EQ(rows[2].Line, 6u);
    EXPECT_EQ(rows[3].SourceFile, "d.jpg");
    EXPECT_EQ(rows[3].Comment, std::nullopt);  // asks for nothing
}

// A spreadsheet saves CSV with its locale's separator; the header tells
// which, and a comma or a semicolon inside a field is then text.
TEST(CsvTable, TakesTheSeparatorThatSplitsTheHeader)
{
    // In the last case a split at semicolons would give "Source" and "Notes,SourceFile,Comment",
    // with no SourceFile column, so only the comma fits. The first case also has a byte-order mark
    // before a quoted header.
    const struct {
        const char* name;
        std::string table;
        std::vector<std::string> comments;
    } cases[] = {
        {"semicolons",
         "\xEF\xBB\xBF\"SourceFile\";\"Comment\"\r\na.jpg;one, two\r\nb.jpg;\"x;y\"\r\n",
         {"one, two", "x;y"}},
        {"tabs", "SourceFile\tOther\tComment\na.jpg\t;\tone; two\n", {"one; two"}},
        {"commas, with a semicolon in a name", "Source;Notes,SourceFile,Comment\nx,a.jpg,one;two\n", {"one;two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> comments;
        for (const TableRow& row : ReadCsvTable(c.table))
            comments.push_back(row.Comment.value_or("(none)"));
        EXPECT_EQ(comments, c.comments);
    }
    // No separator gives a SourceFile column here, so the message has to name all those tried.
    try {
        (void)ReadCsvTable("File;Comment\na.jpg;x\n");
        ADD_FAILURE() << "taken";
    } catch (const TableError& e) {
        EXPECT_STREQ(e.what(), "The header has no SourceFile column, split at commas, semicolons or tabs");
    }
}

// The keys exiftool writes (-G gives "File:Comment") and those its import
// takes, each as the table's only comment key; both kinds of table, with and
// without a byte-order mark.
TEST(CommentTables, FindTheCommentWhereExiftoolsImportFindsIt)
{
    // Case does not matter, and the prefixes taken are File, Image, both together or an empty one.
    // Another group, or a longer name that merely contains the word, does not count.
    const std::pair<std::string, bool> keys[] = {
        {"Comment", true},      {"comment", true},       {"File:Comment", true},
        {"file:COMMENT", true}, {"Image:Comment", true}, {"File:Image:Comment", true},
        {":Comment", true},     {"XMP:Comment", false},  {"JPEG-COM:Comment", false},
        {"Comments", false},    {"UserComment", false},
    };
    for (const auto& [key, taken] : keys) {
        for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
            SCOPED_TRACE(key + (bom.empty() ? "" : " after a byte-order mark"));
            // Reading is put off in a lambda so that the same call can serve both the check for an
            // exception and the check of the value.
            const auto json = [&] {
                return ReadJsonTable(bom + "[{\"SourceFile\": \"a.jpg\", \"" + key + "\": \"x\"}]");
            };
            const auto csv = [&] { return ReadCsvTable(bom + "SourceFile," + key + "\na.jpg,x\n"); };
            if (!taken) {
                // With its only candidate not recognised, the table has no comment column at all
                // and is refused as a whole.
                EXPECT_THROW(json(), TableError);
                EXPECT_THROW(csv(), TableError);
                continue;
            }
            EXPECT_EQ(json().at(0).Comment, Comment("x"));
            EXPECT_EQ(csv().at(0).Comment, Comment("x"));
        }
    }
}

TEST(CommentTables, ARowWithExiftoolsErrorCarriesIt)
{
    // The error key is taken with its group prefix or without, and in lower case too.
    const std::vector<TableRow> json = ReadJsonTable(R"([{"SourceFile": "a.jpg", "ExifTool:Error": "File is empty"},
{"SourceFile": "b.jpg", "Comment": "x", "error": "File format error"},
{"SourceFile": "c.jpg", "Comment": "y"}])");
    const std::vector<TableRow> csv =
        ReadCsvTable("SourceFile,File:Comment,ExifTool:Error\na.jpg,,File is empty\nc.jpg,y,\n");

    EXPECT_EQ(json.at(0).ReadError, Comment("File is empty"));
    EXPECT_EQ(json.at(1).ReadError, Comment("File format error"));
    EXPECT_EQ(json.at(2).ReadError, std::nullopt);
    EXPECT_EQ(csv.at(0).ReadError, Comment("File is empty"));
    // In CSV the column exists for every row, so an empty field has to mean that there was no
    // error.
    EXPECT_EQ(csv.at(1).ReadError, std::nullopt);
}

TEST(CommentTables, OneFileUnderSeveralNamesIsOneRowWhenTheCommentsAgree)
{
    test::TempDir dir;
    const std::string file = dir.file("a.jpg");
    test::WriteBytes(file, "x");
    std::filesystem::create_symlink(file, dir.file("link.jpg"));
    // Three paths to one file: the plain one, one with a "./" step, and a symbolic link. Comparing
    // the text of the names would not match them.
    const std::string spellings[] = {file, dir.file("./a.jpg"), dir.file("link.jpg")};

    std::vector<TableRow> rows;
    for (const std::string& name : spellings)
        rows.push_back({name, "same", rows.size() + 2});
    // A file that does not exist can still be recognised as listed twice when its name is spelled
    // the same.
    rows.push_back({dir.file("missing.jpg"), "m", 5});
    rows.push_back({dir.file("missing.jpg"), "m", 6});
    rows.push_back({file, std::nullopt, 7});  // asks for nothing: kept to be reported

    const std::vector<TableRow> taken = CheckTable(rows);

    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].Line, 2u);
    EXPECT_EQ(taken[1].Line, 5u);
    EXPECT_EQ(taken[2].Line, 7u);

    rows[2].Comment = "other";
    try {
        CheckTable(rows);
        ADD_FAILURE() << "taken";
    } catch (const TableError& e) {
        EXPECT_EQ(e.Line, 4u);
        EXPECT_EQ(e.what(), dir.file("link.jpg") + " is the file of line 2 (" + file + ") with another comment");
    }
}

TEST(CommentTables, AMalformedTableIsRefusedWithItsLine)
{
    struct Case {
        const char* name;
        // Called inside the try block below, so that building the list of cases throws nothing.
        std::function<std::vector<TableRow>()> read;
        std::size_t line;
    };
    // The inner lambda holds its own copy of the text, because the parameter is gone by the time a
    // case runs.
    const auto json = [](std::string text) { return [text] { return ReadJsonTable(text); }; };
    const auto csv = [](std::string text) { return [text] { return ReadCsvTable(text); }; };
    // For tables that can be parsed but whose rows break a rule: the reader runs first and
    // CheckTable then looks at its rows.
    const auto checked = [](std::function<std::vector<TableRow>()> read) {
        return [read] { return CheckTable(read()); };
    };
    const Case cases[] = {
        {"json syntax", json("[{\"SourceFile\": \"a.jpg\",\n\"Comment\": x}]"), 2},
        {"json empty", json(""), 1},
        {"json not an array", json("{\"SourceFile\": \"a.jpg\"}"), 1},
        {"json array of strings", json("[\n\"a.jpg\"]"), 2},
        {"json no SourceFile", json("[{\"SourceFile\": \"a.jpg\"},\n\n{\"Comment\": \"x\"}]"), 3},
        {"json SourceFile not text", json("[{\"SourceFile\": null}]"), 1},
        {"json Comment not text", json("[{\"SourceFile\": \"a.jpg\",\n\"Comment\": [\"x\"]}]"), 2},
        {"json bad base64", json("[{\"SourceFile\": \"a.jpg\",\n\"Comment\": \"base64:A\"}]"), 2},
        {"csv no SourceFile column", csv("File,Comment\na.jpg,x\n"), 1},
        {"csv no Comment column", csv("SourceFile,Keywords\na.jpg,x\n"), 1},
        {"csv two Comment columns", csv("SourceFile,Comment,File:Comment\na.jpg,x,y\n"), 1},
        {"json no Comment key", json("[{\"SourceFile\": \"a.jpg\"},\n{\"SourceFile\": \"b.jpg\"}]"), 1},
        {"json two Comment keys", json("[{\"SourceFile\": \"a.jpg\",\n\"Comment\": \"x\", \"File:Comment\": \"y\"}]"),
         2},
        {"csv quote not closed", csv("SourceFile,Comment\na.jpg,x\nb.jpg,\"open\nstill\n"), 3},
        {"csv text after quote", csv("SourceFile,Comment\na.jpg,\"x\"y\n"), 2},
        {"csv row without SourceFile", csv("Comment,SourceFile\nx\n"), 2},
        {"csv row without SourceFile, in a column not read", csv("Other,SourceFile,Comment\nx\n"), 2},
        {"csv field longer than a comment can be", csv("SourceFile,Comment\na.jpg," + std::string(90000, 'x') + "\n"),
         2},
        {"listed twice with another comment", checked(csv("SourceFile,Comment\na.jpg,x\nb.jpg,\na.jpg,y\n")), 4},
        {"comment too long", checked(csv("SourceFile,Comment\na.jpg,x\nb.jpg," + std::string(65534, 'x') + "\n")), 3},
        {"every file", checked(json("[{\"SourceFile\": \"*\", \"Comment\": \"x\"}]")), 1},
        {"not a JPEG name", checked(csv("SourceFile,Comment\na.jpg,\nnotes.txt,x\n")), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Reached only when no error was thrown, which means that a malformed table was
            // accepted.
            ADD_FAILURE() << "taken";
        } catch (const TableError& e) {
            // Prints the message on a mismatch, which tells whether the table was refused for
            // another reason than the one meant.
            EXPECT_EQ(e.Line, c.line) << e.what();
            EXPECT_STRNE(e.what(), "");
        }
    }
}

}  // namespace
}  // namespace notaline
