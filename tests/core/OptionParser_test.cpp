// SPDX-License-Identifier: MIT
#include "core/OptionParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace notaline {
namespace {

// The base contributes Help and Operands, which Summary reads beside the fields below. Each
// default is the state of an option that was not given; Text is optional so that an empty value
// stays apart from no value at all.
struct Fields : CommandArguments {
    bool Recursive = false;
    bool DryRun = false;
    bool Json = false;
    bool Csv = false;
    std::optional<std::string> Text;
};

// Sharing the Choice "format" is what makes --json and --csv exclude each other. --text has a
// Value instead of a Flag, so it takes an argument, and its ValueName is the word the refusal
// message uses for it.
constexpr std::array Options = {
    Option<Fields>{.Long = "--recursive", .Short = 'r', .Flag = &Fields::Recursive},
    Option<Fields>{.Long = "--dry-run", .Short = 'n', .Flag = &Fields::DryRun},
    Option<Fields>{.Long = "--json", .Flag = &Fields::Json, .Choice = "format"},
    Option<Fields>{.Long = "--csv", .Flag = &Fields::Csv, .Choice = "format"},
    Option<Fields>{.Long = "--text", .Value = &Fields::Text, .ValueName = "TEXT"},
};

// The arguments are taken by value because the parser gets writable char pointers: these point
// into this copy, which lives until the call returns. No program name goes in front, so the first
// element is already an argument to parse.
Fields Parse(std::vector<std::string> arguments, UnknownOptions unknown = UnknownOptions::Refused)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return ParseArguments(pointers, Options, unknown);
}

// The fields as one line: "help" when asked, each field set (with its
// value), "|" and the operands.
std::string Summary(const Fields& fields)
{
    // The order is fixed here, not taken from the command line: --dry-run before --recursive still
    // gives "-r -n".
    std::string summary = fields.Help ? "help " : "";
    for (const auto& [name, set] : {std::pair{"-r", fields.Recursive}, std::pair{"-n", fields.DryRun},
                                    std::pair{"--json", fields.Json}, std::pair{"--csv", fields.Csv}})
        summary += set ? std::string(name) + " " : "";
    if (fields.Text)
        summary += "--text=" + *fields.Text + " ";
    summary += "|";
    for (const std::string& operand : fields.Operands)
        summary += " " + operand;
    return summary;
}

TEST(ParseArguments, FillsTheFieldsOfTheOptionsGivenAndKeepsTheOperands)
{
    // In the last row --json is set before --csv clashes with it, so only --json shows; the -h
    // further on still turns the refusal into help.
    const struct {
        std::vector<std::string> arguments;
        std::string summary;
    } cases[] = {
        {{"a.jpg", "-r", "b.jpg", "--json"}, "-r --json | a.jpg b.jpg"},
        {{"-rn", "a.jpg"}, "-r -n | a.jpg"},
        {{"--dry-run", "--recursive", "--recursive", "--json", "--json"}, "-r -n --json |"},
        // A value is the next argument whatever it looks like, or follows "=".
        {{"--text", "-r", "a.jpg"}, "--text=-r | a.jpg"},
        {{"--text=x=y", "a.jpg"}, "--text=x=y | a.jpg"},
        {{"--text=", "a.jpg", "b.jpg"}, "--text= | a.jpg b.jpg"},
        // After "--" everything is an operand; "-" alone always is one.
        {{"--", "-r", "--json", "-h"}, "| -r --json -h"},
        {{"-", "a.jpg"}, "| - a.jpg"},
        {{"a.jpg", "-h"}, "help | a.jpg"},
        {{"-rh", "--help"}, "help -r |"},
        // Help wins over anything wrong, before or after it.
        {{"--bogus", "--json", "--csv", "-h", "--text"}, "help --json |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(Summary(Parse(c.arguments)), c.summary);
    }
}

TEST(ParseArguments, RefusesTheFirstThingWrongNamingTheOptionAndWhatToDo)
{
    // Rows with two faults fix which one is told: --csv, --json, --bogus reports the clash,
    // complete before --bogus is reached, and names the two in the order given, not in that of the
    // table.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"a.jpg", "--text"}, "--text is missing its TEXT: write --text TEXT"},
        {{"--dry-run=yes", "a.jpg"}, "--dry-run takes no value: write --dry-run alone"},
        {{"--text", "a", "--text", "b"}, "--text is given twice: give it once"},
        {{"--csv", "a.jpg", "--json", "--bogus"}, "--csv and --json exclude each other: give one of them"},
        {{"--bogus", "-z"}, "Unknown option: --bogus"},
        {{"--bogus=1"}, "Unknown option: --bogus (in --bogus=1)"},
        {{"-rz"}, "Unknown option: -z (in -rz)"},
        // A photo whose name begins with "-" is told how to be named.
        {{"-dash.jpg"},
         "Unknown option: -d (in -dash.jpg); a PATH that begins with - goes after --, or as ./-dash.jpg"},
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
    // Follows the advice of the last message: the same name after -- becomes an operand.
    EXPECT_EQ(Summary(Parse({"-r", "--", "-dash.jpg"})), "-r | -dash.jpg");
}

// An ignored option does not take the next word along: xcb stays among the operands, while
// --bogus=1 goes whole, its value being part of the same argument.
TEST(ParseArguments, PassesOverUnknownOptionsWhenAskedTo)
{
    // The window's case: Qt takes "-platform" and "-reverse" itself.
    EXPECT_EQ(Summary(Parse({"-platform", "xcb", "--bogus=1", "-rz", "a.jpg"}, UnknownOptions::Ignored)),
              "-r | xcb a.jpg");
}

}  // namespace
}  // namespace notaline
