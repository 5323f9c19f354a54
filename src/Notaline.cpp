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
#include <memory>
#include <span>

namespace {

constexpr char Usage[] =
    "Usage: notaline [FILE.jpg]\n"
    "Shows the comment of a JPEG file as editable text, with the picture below it,\n"
    "and saves the edited comment back into the file.\n"
    "\n"
    "  -h, --help  show this help and end\n"
    "  --version   show the version and end\n"
    "\n"
    "Started with Ctrl held, it adds or removes the \"Edit Notaline\" entry of the\n"
    "file manager's \"Open With\" menu instead. notaline-cli does the same work\n"
    "from a terminal. See notaline(1).\n";

struct WindowArguments : notaline::CommandArguments {
    bool Version = false;
};

constexpr std::array WindowOptions = {
    notaline::Option<WindowArguments>{.Long = "--version", .Flag = &WindowArguments::Version},
};

// The program's arguments by the parser notaline-cli uses; Qt's own
// options (-platform, -style, ...) are Qt's, and passed over here.
WindowArguments ParseWindowArguments(int argc, char* argv[])
{
    const std::span<char* const> arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    return notaline::ParseArguments(arguments, WindowOptions, notaline::UnknownOptions::Ignored);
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

}  // namespace

int main(int argc, char* argv[])
{
    if (AnsweredOnTheTerminal(ParseWindowArguments(argc, argv)))
        return 0;

    // Comments are converted with the locale's character set.
    std::setlocale(LC_ALL, "");

    const std::unique_ptr<QApplication> application = notaline::ConnectToDisplay(argc, argv);
    notaline::SetUpApplication(*application);
    // The window's texts in the user's language, by the rule that already
    // puts the system's reasons in its messages into that language.
    const notaline::Translation translation(notaline::UserLanguages(), notaline::TranslationFolder());

    // The file to open, from argv after Qt has taken its own options out,
    // bytes as given.
    notaline::EditorWindow form(ParseWindowArguments(argc, argv).Operands);
    // A start with Ctrl held has added or removed the shell entry and
    // reported it: the program ends without showing the window.
    if (form.Ending())
        return 0;
    const notaline::SessionEnd sessionEnd(form);
    form.show();
    return application->exec();
}
