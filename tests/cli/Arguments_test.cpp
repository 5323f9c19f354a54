// SPDX-License-Identifier: MIT
#include "cli/Arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace notaline::cli {
namespace {

constexpr std::array Options = {
    OptionSpec{"--recursive", 'r'},
    OptionSpec{"--dry-run", 'n'},
    OptionSpec{"--json"},
    OptionSpec{"--text", 0, "TEXT"},
};

ParsedArguments Parse(std::vector<std::string> arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return ParseArguments(pointers, Options);
}

// The parse as one line: "help" when asked, each option (with its value),
// "| " and the other arguments, "| unknown " and the options not known.
std::string Summary(const ParsedArguments& parsed)
{
    std::string summary = parsed.Help ? "help " : "";
    for (const ParsedArguments::Given& option : parsed.Options)
        summary += std::string(option.Long) + (option.Value.empty() ? "" : "=" + option.Value) + " ";
    summary += "|";
    for (const std::string& positional : parsed.Positionals)
        summary += " " + positional;
    if (!parsed.UnknownOptions.empty())
        summary += " | unknown";
    for (const ParsedArguments::Unknown& unknown : parsed.UnknownOptions)
        summary += " " + unknown.Option + " in " + unknown.Argument;
    return summary;
}

TEST(ParseArguments, SortsOptionsValuesAndOtherArguments)
{
    const struct {
        std::vector<std::string> arguments;
        std::string summary;
    } cases[] = {
        {{"a.jpg", "-r", "b.jpg", "--json"}, "--recursive --json | a.jpg b.jpg"},
        {{"-rn", "a.jpg"}, "--recursive --dry-run | a.jpg"},
        {{"--dry-run", "--recursive", "--recursive"}, "--dry-run --recursive --recursive |"},
        // A value is the next argument whatever it looks like, or follows "=".
        {{"--text", "-r", "a.jpg"}, "--text=-r | a.jpg"},
        {{"--text=x=y", "a.jpg"}, "--text=x=y | a.jpg"},
        {{"--text=", "a.jpg", "b.jpg"}, "--text | a.jpg b.jpg"},
        // After "--" everything is a name; "-" alone always is one.
        {{"--", "-r", "--json", "-h"}, "| -r --json -h"},
        {{"-", "a.jpg"}, "| - a.jpg"},
        {{"a.jpg", "-h"}, "help | a.jpg"},
        {{"-rh", "--help"}, "help --recursive |"},
        // What the command does not have is kept to be reported with the
        // argument it came in; the rest of a run of short flags goes with it.
        {{"--bogus", "-rzn", "a.jpg", "--bogus=1"},
         "--recursive | a.jpg | unknown --bogus in --bogus -z in -rzn --bogus in --bogus=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(Summary(Parse(c.arguments)), c.summary);
    }
}

TEST(ParseArguments, RefusesAMissingValueAndAValueForAFlag)
{
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"a.jpg", "--text"}, "--text: 1 required TEXT missing"},
        {{"--dry-run=yes", "a.jpg"}, "--dry-run takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        try {
            (void)Parse(c.arguments);  // only its refusal matters
            ADD_FAILURE() << "no UsageError";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ParsedArguments, AnswersValuesAndReportsWhatItCouldNotPlace)
{
    const ParsedArguments once = Parse({"--text", "a", "x.jpg"});
    EXPECT_EQ(once.Value("--text"), "a");
    EXPECT_EQ(Parse({"x.jpg"}).Value("--text"), "");
    EXPECT_THROW((void)Parse({"--text", "a", "--text", "b"}).Value("--text"), UsageError);  // the refusal counts

    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } unknown[] = {
        {{"--bogus", "-z"}, "Unknown option: --bogus"},
        {{"--bogus=1"}, "Unknown option: --bogus (in --bogus=1)"},
        {{"-rz"}, "Unknown option: -z (in -rz)"},
        // A photo whose name begins with "-" is told how to be named.
        {{"-dash.jpg"},
         "Unknown option: -d (in -dash.jpg); a PATH that begins with - goes after --, or as "
         "./-dash.jpg"},
    };
    for (const auto& c : unknown) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        try {
            RequireKnownOptions(Parse(c.arguments));
            ADD_FAILURE() << "no UsageError";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_NO_THROW(RequireKnownOptions(Parse({"-r", "--", "-dash.jpg"})));
}

}  // namespace
}  // namespace notaline::cli
