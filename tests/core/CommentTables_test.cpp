// SPDX-License-Identifier: MIT
#include "core/CommentTable.h"
#include "core/CsvTable.h"
#include "core/JsonTable.h"
#include "support/WrittenTable.h"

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

void ExpectSameFilesAndComments(const std::vector<TableRow>& read, const std::vector<TableRow>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].SourceFile, written[i].SourceFile);
        EXPECT_EQ(read[i].Comment, written[i].Comment) << written[i].SourceFile;
    }
}

TEST(CommentTables, EveryValueComesBackByteForByte)
{
    ExpectSameFilesAndComments(ReadJsonTable(WrittenJson(AwkwardRows)), AwkwardRows);
    ExpectSameFilesAndComments(ReadCsvTable(WrittenCsv(AwkwardRows)), AwkwardRows);
}

TEST(JsonTable, IsWrittenInExiftoolsLayout)
{
    EXPECT_EQ(WrittenJson({}), "[]\n");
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
    EXPECT_EQ(rows[0].Comment, Comment("1.50"));
    EXPECT_EQ(rows[1].Comment, Comment("-7"));
    EXPECT_EQ(rows[1].Line, 5u);
    EXPECT_EQ(rows[2].Comment, std::nullopt);
    EXPECT_EQ(rows[3].Comment, Comment(std::string("\0\xff", 2)));
    EXPECT_EQ(rows[4].SourceFile, "e.jpg");
    EXPECT_EQ(rows[4].Line, 12u);
}

TEST(CsvTable, QuotesOnlyTheFieldsThatNeedIt)
{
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

    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Comment, Comment("one"));
    EXPECT_EQ(rows[1].Comment, Comment("two\r\nlines"));
    EXPECT_EQ(rows[2].Comment, std::nullopt);
    EXPECT_EQ(rows[2].Line, 6u);
    EXPECT_EQ(rows[3].SourceFile, "d.jpg");
    EXPECT_EQ(rows[3].Comment, std::nullopt);
}

TEST(CommentTables, AMalformedTableIsRefusedWithItsLine)
{
    struct Case {
        const char* name;
        std::function<std::vector<TableRow>()> read;
        std::size_t line;
    };
    const auto json = [](std::string text) { return [text] { return ReadJsonTable(text); }; };
    const auto csv = [](std::string text) { return [text] { return ReadCsvTable(text); }; };
    const auto checked = [](std::function<std::vector<TableRow>()> read) {
        return [read] {
            std::vector<TableRow> rows = read();
            CheckTable(rows);
            return rows;
        };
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
        {"csv quote not closed", csv("SourceFile,Comment\na.jpg,x\nb.jpg,\"open\nstill\n"), 3},
        {"csv text after quote", csv("SourceFile,Comment\na.jpg,\"x\"y\n"), 2},
        {"csv row without SourceFile", csv("Comment,SourceFile\nx\n"), 2},
        {"listed twice", checked(csv("SourceFile,Comment\na.jpg,x\nb.jpg,\na.jpg,y\n")), 4},
        {"every file", checked(json("[{\"SourceFile\": \"*\", \"Comment\": \"x\"}]")), 1},
        {"not a JPEG name", checked(csv("SourceFile,Comment\na.jpg,\nnotes.txt,x\n")), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "taken";
        } catch (const TableError& e) {
            EXPECT_EQ(e.Line, c.line) << e.what();
            EXPECT_STRNE(e.what(), "");
        }
    }
}

}  // namespace
}  // namespace notaline
