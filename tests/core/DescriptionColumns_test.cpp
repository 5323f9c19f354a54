// SPDX-License-Identifier: MIT
#include "core/CsvTable.h"
#include "core/JsonTable.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// exiftool's description columns, with and without groups, read from both
// table formats; the description follows the reading order.
TEST(DescriptionColumns, AreReadWithOrWithoutGroups)
{
    const std::vector<TableRow> json = ReadJsonTable(R"([
        {"SourceFile": "a.jpg", "XMP-dc:Description": "xmp", "IPTC:Caption-Abstract": "iptc"},
        {"SourceFile": "b.jpg", "ImageDescription": "   ", "Caption-Abstract": "iptc"},
        {"SourceFile": "c.jpg", "EXIF:ImageDescription": "exif", "Description": "xmp", "Comment": "comment"},
        {"SourceFile": "d.jpg", "MWG:Description": "mwg"},
        {"SourceFile": "e.jpg", "Title": "not a description"}])",
                                                     true);
    const std::vector<TableRow> csv = ReadCsvTable(
        "SourceFile,XMP-dc:Description,IPTC:Caption-Abstract\n"
        "a.jpg,xmp,iptc\n"
        "b.jpg,,iptc\n"
        "c.jpg,,\n",
        true);
    ASSERT_EQ(json.size(), 5u);
    EXPECT_EQ(DescriptionOf(json[0]), "xmp");
    EXPECT_EQ(DescriptionOf(json[1]), "iptc");
    EXPECT_EQ(DescriptionOf(json[2]), "exif");
    EXPECT_EQ(json[2].Comment, "comment");
    EXPECT_EQ(DescriptionOf(json[3]), "mwg");
    EXPECT_EQ(DescriptionOf(json[4]), std::nullopt);
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(DescriptionOf(csv[0]), "xmp");
    EXPECT_EQ(DescriptionOf(csv[1]), "iptc");
    EXPECT_EQ(DescriptionOf(csv[2]), std::nullopt);
    EXPECT_EQ(csv[2].Comment, std::nullopt);
}

// Without asking for them, the columns are none of the table's business: a
// table of descriptions alone has no comment to import.
TEST(DescriptionColumns, AreIgnoredUnlessAskedFor)
{
    EXPECT_THROW(ReadJsonTable(R"([{"SourceFile": "a.jpg", "Description": "xmp"}])"), TableError);
    EXPECT_THROW(ReadCsvTable("SourceFile,Description\na.jpg,xmp\n"), TableError);
    EXPECT_EQ(ReadJsonTable(R"([{"SourceFile": "a.jpg", "Comment": "c", "Description": "x"}])")[0].Description,
              std::nullopt);
}

}  // namespace
}  // namespace notaline
