// SPDX-License-Identifier: MIT
#include "captions/CaptionSummary.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Runs SummarizeCaptions on captions paired with a comment text and compares the description
// found, the names of the fields that hold a caption, and whether description and comment agree.
TEST(CaptionSummary, SaysWhereElseACaptionIsAndWhetherItAgrees)
{
    struct Case {
        const char* name;
        PhotoCaptions captions;
        const char* comment;
        std::optional<std::string> description;
        std::vector<std::string_view> fields;
        bool agrees;
    };
    // Agreement needs a description: with none, an empty comment does not agree either. A blank
    // ImageDescription is not listed, and XPTitle is listed without supplying a description. CRLF
    // and a final line break do not count as differences.
    const Case cases[] = {
        {"none", {}, "text", std::nullopt, {}, false},
        {"the same, line breaks aside",
         {.ImageDescription = "two\nlines", .XmpDescription = "two\nlines"},
         "two\r\nlines\r\n",
         "two\nlines",
         {"ImageDescription", "Description"},
         true},
        {"a different one", {.XmpDescription = "other"}, "text", "other", {"Description"}, false},
        {"a camera's blank description, a Windows title",
         {.ImageDescription = "", .XPTitle = "title"},
         "",
         std::nullopt,
         {"XPTitle"},
         false},
    };
    for (const Case& c : cases) {
        const CaptionSummary summary = SummarizeCaptions(c.captions, c.comment);
        EXPECT_EQ(summary.Description, c.description) << c.name;
        EXPECT_EQ(summary.Fields, c.fields) << c.name;
        EXPECT_EQ(summary.AgreesWithComment, c.agrees) << c.name;
    }
}

}  // namespace
}  // namespace notaline
