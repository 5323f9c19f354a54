// SPDX-License-Identifier: MIT
#include "core/ShellVerb.h"

#include "platform/Error.h"
#include "save/SavePhotos.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/KilledAtRandom.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace notaline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScopedEnvironment;
using test::TempDir;
using test::WriteBytes;

// The value of `key` in the entry's text, empty when it has none.
std::string ValueOf(const std::string& entry, const std::string& key)
{
    // The first line that starts with the key and = wins, whatever group it stands in. A missing
    // key and an empty value both give an empty string.
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    }
    return "";
}

// What a launcher does with an Exec value, written here independently of the
// writer, in three steps: undo the string escapes, split into arguments by
// the quoting rules, expand the field codes.
std::string UnescapeString(const std::string& value)
{
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            unescaped += value[i];
            continue;
        }
        // A backslash at the very end has no partner: it is read as '\0' and lands in default as a
        // bad escape.
        switch (i + 1 < value.size() ? value[++i] : '\0') {
        case 's':
            unescaped += ' ';
            break;
        case 'n':
            unescaped += '\n';
            break;
        case 't':
            unescaped += '\t';
            break;
        case 'r':
            unescaped += '\r';
            break;
        case '\\':
            unescaped += '\\';
            break;
        default:
            ADD_FAILURE() << "bad string escape in " << value;
        }
    }
    return unescaped;
}

// Walks the command once, keeping only whether it is inside quotes and the word built so far.
// Quotes may open and close within a word: a"b c"d gives the one argument ab cd.
std::vector<std::string> SplitArguments(const std::string& command)
{
    std::vector<std::string> words;
    // No value means that no word has begun, which differs from a word without characters: ""
    // yields an empty argument, while several spaces in a row yield none.
    std::optional<std::string> word;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        // Inside quotes a backslash may stand only before a double quote, backtick, dollar or
        // backslash. The opening quote has already given word a value, so it can be dereferenced
        // here.
        if (quoted && c == '\\') {
            if (i + 1 == command.size() || std::string("\"`$\\").find(command[i + 1]) == std::string::npos)
                ADD_FAILURE() << "bad quoted escape in " << command;
            else
                *word += command[++i];
        } else if (c == '"') {
            quoted = !quoted;
            word = word.value_or("");
        } else if (quoted || c != ' ') {
            if (!quoted && std::string("\t\n'\\><~|&;$*?#()`").find(c) != std::string::npos)
                ADD_FAILURE() << "reserved character outside quotes in " << command;
            word = word.value_or("") + c;
        } else if (word) {
            words.push_back(*word);
            word.reset();
        }
    }
    EXPECT_FALSE(quoted) << "unclosed quote in " << command;
    if (word)
        words.push_back(*word);
    return words;
}

// Works on one argument already split off, so a chosen file with spaces in its name stays one
// argument. The text put in is not scanned again: a % in that name stays as it is.
std::string ExpandFieldCodes(const std::string& argument, const std::string& chosenFile)
{
    std::string expanded;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%') {
            expanded += argument[i];
            continue;
        }
        switch (i + 1 < argument.size() ? argument[++i] : '\0') {
        case '%':
            expanded += '%';
            break;
        case 'f':
            expanded += chosenFile;
            break;
        default:
            ADD_FAILURE() << "unknown field code in " << argument;
        }
    }
    return expanded;
}

// The arguments the program gets when the entry is used on `chosenFile`.
std::vector<std::string> LaunchArguments(const std::string& exec, const std::string& chosenFile)
{
    // Each step takes off one layer, so the order matters. "\\$5" in the file is "\$5" after the
    // string escapes and $5 after the split; splitting first would leave \$5, a bad string escape.
    std::vector<std::string> arguments = SplitArguments(UnescapeString(exec));
    for (std::string& argument : arguments)
        argument = ExpandFieldCodes(argument, chosenFile);
    return arguments;
}

// desktop-file-validate's verdict: empty when it found nothing at all to say.
std::string ValidatorComplaints(const std::string& entryPath)
{
    // The temporary folder's name holds nothing a shell would interpret.
    const std::string command = "desktop-file-validate '" + entryPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "cannot run desktop-file-validate";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    // Any output counts, so a warning with status 0 is a complaint as well. A failing status is
    // added even where nothing was printed, and a shell that does not find the tool gives one too.
    return status == 0 ? output : output + "exit status " + std::to_string(status);
}

// Gives each test a data folder of its own through XDG_DATA_HOME. Members are initialised in the
// order they stand, so temp has to come first: the other paths are built from it. The data folder
// is only named here, and a test that needs it on disk creates it.
class ShellVerbTest : public ::testing::Test {
protected:
    TempDir temp;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", temp.file("data")};
    std::string folder = temp.file("data") + "/applications";
    std::string entry = folder + "/" + std::string(ShellEntryFileName);
};

TEST_F(ShellVerbTest, TwoTogglesAddTheEntryForThisProgramThenRemoveIt)
{
    // Without a folder and a program as arguments, the toggle uses the user's data folder, here
    // the fixture's, and the running program. It returns whether the entry is there afterwards.
    ASSERT_TRUE(ChangeShellVerb(ShellVerbChange::Toggle));
    const std::string text = ReadBytes(entry);
    EXPECT_EQ(ValueOf(text, "Name"), "Edit Notaline");
    EXPECT_EQ(ValueOf(text, "MimeType"), "application/octet-stream;text/plain;");
    EXPECT_EQ(ValueOf(text, "NoDisplay"), "true");
    EXPECT_EQ(ValueOf(text, "StartupNotify"), "true");
    const auto arguments = LaunchArguments(ValueOf(text, "Exec"), "/photos/a.jpg");
    ASSERT_EQ(arguments.size(), 2u) << text;
    // Compares the files, not the spelling of their paths, as /proc/self/exe is a link to the test
    // program.
    EXPECT_TRUE(fs::equivalent(arguments[0], "/proc/self/exe")) << arguments[0];
    EXPECT_EQ(arguments[1], "/photos/a.jpg");
    EXPECT_NE(ReadBytes(folder + "/mimeinfo.cache").find(ShellEntryFileName), std::string::npos);

    EXPECT_FALSE(ChangeShellVerb(ShellVerbChange::Toggle));
    EXPECT_FALSE(fs::exists(entry));
    // The cache maps file types to entries, so it has to be renewed on removal too, or it would go
    // on naming an entry that is gone.
    EXPECT_EQ(ReadBytes(folder + "/mimeinfo.cache").find(ShellEntryFileName), std::string::npos);
}

TEST_F(ShellVerbTest, AddAndRemoveLeaveTheEntryAsAskedWhateverItWas)
{
    const struct {
        bool presentBefore;
        ShellVerbChange change;
        bool presentAfter;
    } cases[] = {
        {false, ShellVerbChange::Add, true},     {true, ShellVerbChange::Add, true},
        {false, ShellVerbChange::Remove, false}, {true, ShellVerbChange::Remove, false},
        {false, ShellVerbChange::Toggle, true},  {true, ShellVerbChange::Toggle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.change)) + (c.presentBefore ? " present" : " absent"));
        // With the folder gone, the absent cases also show that Add creates it and that Remove
        // with nothing to remove returns false rather than failing.
        fs::remove_all(folder);
        if (c.presentBefore) {
            fs::create_directories(folder);
            WriteBytes(entry, "[Desktop Entry]\nExec=/old/place/notaline %f\n");
        }
        EXPECT_EQ(ChangeShellVerb(c.change, folder, "/usr/bin/notaline"), c.presentAfter);
        EXPECT_EQ(fs::exists(entry), c.presentAfter);
        // An entry that is added again starts the program where it lies now.
        if (c.change == ShellVerbChange::Add)
            EXPECT_EQ(ValueOf(ReadBytes(entry), "Exec"), "\"/usr/bin/notaline\" %f");
    }
}

TEST_F(ShellVerbTest, AnyReadableFileOfTheEntrysNameCountsAsPresentAndIsRemoved)
{
    const std::vector<std::string> contents = {
        "[Desktop Entry]\nType=Application\nName=Edit Notaline\n",
        "not an entry at all \xFF\n",
        "",
    };
    fs::create_directories(folder);
    for (const std::string& content : contents) {
        // Written anew for each content because the toggle before removed it. Presence goes by the
        // file alone: if its contents were judged, a toggle would write a new entry and return
        // true.
        WriteBytes(entry, content);
        EXPECT_FALSE(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline")) << content;
        EXPECT_FALSE(fs::exists(entry)) << content;
    }
}

TEST_F(ShellVerbTest, HostilePathsGiveAValidEntryThatStartsExactlyThatPath)
{
    // Many of these break if one layer of quoting is left out: \s and \n would turn into a space
    // and a line break, a last backslash would escape the closing quote, and %f would become the
    // photo's path.
    const std::vector<std::string> paths = {
        "/opt/my programs/notaline",
        "/opt/say \"hi\"/notaline",
        "/opt/$HOME/${PATH}/notaline",
        "/opt/`id`/$(id)/notaline",
        "/opt/back\\slash\\s\\n\\\\/notaline\\",
        "/opt/\\\"/\\$/notaline",
        "/opt/100%f %% %u %/notaline",
        "/opt/it's/notaline",
        "/opt/;|&<>~*?#()[]{}!/notaline",
        "/opt/caf\xC3\xA9/notaline",
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // Each path gets a folder of its own, so that each toggle finds no entry and adds one.
        const std::string caseFolder = temp.file("case" + std::to_string(i));
        ASSERT_TRUE(ChangeShellVerb(ShellVerbChange::Toggle, caseFolder, paths[i]));
        const std::string caseEntry = caseFolder + "/" + std::string(ShellEntryFileName);
        EXPECT_EQ(ValidatorComplaints(caseEntry), "");
        const std::string exec = ValueOf(ReadBytes(caseEntry), "Exec");
        EXPECT_EQ(LaunchArguments(exec, "/photos/a.jpg"), (std::vector<std::string>{paths[i], "/photos/a.jpg"}))
            << exec;
    }
}

TEST_F(ShellVerbTest, APathNoEntryCanCarryIsRefusedAndNothingIsWritten)
{
    EXPECT_THROW(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/opt/two\nlines/notaline"), Error);
    // Looking for the data folder rather than the entry shows that the refusal comes before any
    // folder is made.
    EXPECT_FALSE(fs::exists(temp.file("data")));
}

TEST_F(ShellVerbTest, AFolderThatCannotBeCreatedGivesTheFileErrorAndChangesNothing)
{
    const std::string regularFile = temp.file("file");
    WriteBytes(regularFile, "keep");
    // Takes the place of the fixture's value, so that the applications folder would have to lie
    // below a regular file.
    ScopedEnvironment belowAFile{"XDG_DATA_HOME", regularFile};

    EXPECT_EQ(test::ErrorMessage([] { ChangeShellVerb(ShellVerbChange::Toggle); }),
              "Cannot create file \"" + regularFile + "/applications/" + std::string(ShellEntryFileName)
                  + "\". Not a directory");
    EXPECT_EQ(ReadBytes(regularFile), "keep");
}

TEST_F(ShellVerbTest, AWriteCutShortGivesTheFileErrorAndLeavesNoPartOfTheEntry)
{
    fs::create_directories(folder);
    std::string message;
    {
        // A file size limit makes the write fail part way, as a full disk would.
        test::FileSizeLimit limit(16);
        message = test::ErrorMessage([&] { ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"); });
    }
    EXPECT_EQ(message, "Cannot create file \"" + entry + "\". File too large");
    EXPECT_FALSE(fs::exists(entry));
}

TEST_F(ShellVerbTest, ARemovalTheSystemRefusesIsAnErrorNotAReportOfRemoval)
{
    // A readable directory of the entry's name: unlink refuses it, as root too.
    fs::create_directories(entry);
    WriteBytes(entry + "/inside", "keep");

    EXPECT_EQ(test::ErrorMessage([&] { ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"); }),
              "Cannot remove file \"" + entry + "\". Is a directory");
    EXPECT_EQ(ReadBytes(entry + "/inside"), "keep");
}

TEST_F(ShellVerbTest, AKillAtAnyMomentLeavesNoEntryOrAWholeOneAndNothingBeside)
{
    // Without the cache tool, so that no process outlives a killed toggle.
    ScopedEnvironment noTools{"PATH", temp.file("no-tools")};
    ASSERT_TRUE(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"));
    const std::string whole = ReadBytes(entry);
    // Times one removal and one addition, so that the span given for the kills follows the speed
    // of the machine. The pair ends as it began, with the entry present.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"));
    ASSERT_TRUE(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"));
    const auto twoToggles =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    test::KillAtRandomMoments(
        100, 2 * twoToggles, [&](int) { ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"); },
        [&](int kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            // Nothing resets the entry between kills: the next toggle adds or removes it according
            // to what this one left.
            if (fs::exists(entry)) {
                ASSERT_EQ(ReadBytes(entry), whole) << "the entry is cut off";
            }
            // A kill between the naming of the new file and its rename leaves
            // it, whole, under its hidden name; the next write removes it.
            std::vector<std::string> names = test::FolderNames(folder);
            std::erase(names, std::string(ShellEntryFileName));
            if (!names.empty()) {
                ASSERT_EQ(names.size(), 1u);
                ASSERT_TRUE(names[0].starts_with("." + std::string(ShellEntryFileName) + ".notaline.")) << names[0];
                ASSERT_EQ(ReadBytes(folder + "/" + names[0]), whole);
                // Both branches write the entry, which is what clears the leftover. A toggle
                // writes only where there is no entry and would remove one that is there, so the
                // other branch saves the same text directly.
                if (!fs::exists(entry)) {
                    ASSERT_TRUE(ChangeShellVerb(ShellVerbChange::Toggle, folder, "/usr/bin/notaline"));
                } else {
                    SaveOwnFile(entry, whole, 0644);
                }
            }
            names = test::FolderNames(folder);
            std::erase(names, std::string(ShellEntryFileName));
            // names[0] is read only when the check fails, that is, when there is a name to show.
            ASSERT_TRUE(names.empty()) << names[0];
        });
}

TEST(ShellEntryFolder, IsTheApplicationsFolderOfTheUsersDataFolder)
{
    ScopedEnvironment dataHome{"XDG_DATA_HOME", "/data/home"};
    EXPECT_EQ(ShellEntryFolder(), "/data/home/applications");
}

}  // namespace
}  // namespace notaline
