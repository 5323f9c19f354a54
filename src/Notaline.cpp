// SPDX-License-Identifier: MIT
#include "core/OptionParser.h"
#include "window/Application.h"
#include "window/DisplayConnection.h"
#include "window/EditorWindow.h"
#include "window/SessionEnd.h"
#include "window/Translation.h"

#include <QApplication>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

namespace {

constexpr char Usage[] =
    "Usage: notaline [FILE.jpg]\n"
    "Shows the comment of a JPEG file as editable text, with the picture below it,\n"
    "and saves the edited comment back into the file.\n"
    "\n"
    "  -h, --help           show this help and end\n"
    "  --version            show the version and end\n"
    "  --add-open-with      add the \"Edit Notaline\" entry to the file manager's\n"
    "                       \"Open With\" menu, say so and end\n"
    "  --remove-open-with   remove that entry, say so and end\n"
    "  --toggle-open-with   add the entry when it is absent, else remove it\n"
    "\n"
    "Started with Ctrl held on an X11 display, it toggles the entry as\n"
    "--toggle-open-with does; Wayland lets no program see a key held at its\n"
    "start. The desktop's menu entry of Notaline offers the toggle too, and so\n"
    "does the text box's context menu. notaline-cli does the comment work\n"
    "from a terminal. See notaline(1).\n";

struct WindowArguments : notaline::CommandArguments {
    bool Version = false;
    bool AddOpenWith = false;
    bool RemoveOpenWith = false;
    bool ToggleOpenWith = false;
};

constexpr std::array WindowOptions = {
    notaline::Option<WindowArguments>{.Long = "--version", .Flag = &WindowArguments::Version},
    notaline::Option<WindowArguments>{
        .Long = "--add-open-with", .Flag = &WindowArguments::AddOpenWith, .Choice = "open-with"},
    notaline::Option<WindowArguments>{
        .Long = "--remove-open-with", .Flag = &WindowArguments::RemoveOpenWith, .Choice = "open-with"},
    notaline::Option<WindowArguments>{
        .Long = "--toggle-open-with", .Flag = &WindowArguments::ToggleOpenWith, .Choice = "open-with"},
};

// The program's arguments by the parser notaline-cli uses; Qt's own
// options (-platform, -style, ...) are Qt's, and passed over here.
WindowArguments ParseWindowArguments(int argc, char* argv[])
{
    const std::span<char* const> arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    return notaline::ParseArguments(arguments, WindowOptions, notaline::UnknownOptions::Ignored);
}

// The change of the shell entry the command line asks for, if any.
std::optional<notaline::ShellVerbChange> EntryChangeAsked(const WindowArguments& arguments)
{
    if (arguments.AddOpenWith)
        return notaline::ShellVerbChange::Add;
    if (arguments.RemoveOpenWith)
        return notaline::ShellVerbChange::Remove;
    if (arguments.ToggleOpenWith)
        return notaline::ShellVerbChange::Toggle;
    return std::nullopt;
}

// --help and --version are answered before any display is needed.
bool AnsweredOnTheTerminal(const WindowArguments& arguments)
{
    if (arguments.Help)
        (void)std::fputs(Usage, stdout);  // a closed output has no one to tell
    else if (arguments.Version)
        (void)std::printf("notaline %s\n", NOTALINE_VERSION);  // as above
    else
        return false;
    return true;
}

// What the program ends with once its window has done its work. Qt 6.4's
// Wayland client can wait for good in its display's destructor, for an event
// thread that waits in its turn for events that never come (seen under sway,
// where the report of --toggle-open-with stayed a process after its box had
// closed). Everything the program keeps is on disk when its event loop ends,
// so on Wayland the process ends there without tearing the toolkit down.
int Ended(int status)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        (void)std::fflush(nullptr);  // nothing is left to tell of a failed flush
        std::_Exit(status);
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    try {
        if (AnsweredOnTheTerminal(ParseWindowArguments(argc, argv)))
            return 0;
    } catch (const notaline::UsageError& error) {
        // Two changes of the entry at once, or a value given to a flag.
        (void)std::fprintf(stderr, "notaline: %s\n%s", error.what(), Usage);  // as for the help
        return 2;
    }

    // Comments are converted with the locale's character set.
    std::setlocale(LC_ALL, "");

    const std::unique_ptr<QApplication> application = notaline::ConnectToDisplay(argc, argv);
    notaline::SetUpApplication(*application);
    // The window's texts in the user's language, by the rule that already
    // puts the system's reasons in its messages into that language.
    const notaline::Translation translation(notaline::UserLanguages(), notaline::TranslationFolder());

    // The file to open, from argv after Qt has taken its own options out,
    // bytes as given.
    const WindowArguments arguments = ParseWindowArguments(argc, argv);
    notaline::EditorWindow form(arguments.Operands, {}, EntryChangeAsked(arguments));
    // A start that has changed the shell entry, as asked or with Ctrl held,
    // has reported it: the program ends without showing the window.
    if (form.Ending())
        return Ended(0);
    const notaline::SessionEnd sessionEnd(form);
    form.show();
    return Ended(application->exec());
}
