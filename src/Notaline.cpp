// SPDX-License-Identifier: MIT
#include "window/Application.h"
#include "window/DisplayConnection.h"
#include "window/EditorWindow.h"
#include "window/SessionEnd.h"
#include "window/Translation.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char Usage[] =
    "Usage: notaline [FILE.jpg]\n"
    "Shows the comment of a JPEG file as editable text, with the picture below it,\n"
    "and saves the edited comment back into the file.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Started with Ctrl held, it adds or removes the \"Edit Notaline\" entry of the\n"
    "file manager's \"Open With\" menu instead. notaline-cli does the same work\n"
    "from a terminal. See notaline(1).\n";

// --help and --version are answered before any display is needed; a first
// argument that is neither is the file to open.
bool AnsweredOnTheTerminal(int argc, char* argv[])
{
    if (argc < 2)
        return false;
    const std::string option = argv[1];
    if (option == "--help")
        (void)std::fputs(Usage, stdout);  // a closed output has no one to tell
    else if (option == "--version")
        (void)std::printf("notaline %s\n", NOTALINE_VERSION);  // as above
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (AnsweredOnTheTerminal(argc, argv))
        return 0;

    // Comments are converted with the locale's character set.
    std::setlocale(LC_ALL, "");

    const std::unique_ptr<QApplication> application = notaline::ConnectToDisplay(argc, argv);
    notaline::SetUpApplication(*application);
    // The window's texts in the user's language, by the rule that already
    // puts the system's reasons in its messages into that language.
    const notaline::Translation translation(notaline::UserLanguages(), notaline::TranslationFolder());

    // argv after Qt has taken its own options out, bytes as given.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    notaline::EditorWindow form(arguments);
    // A start with Ctrl held has added or removed the shell entry and
    // reported it: the program ends without showing the window.
    if (form.Ending())
        return 0;
    const notaline::SessionEnd sessionEnd(form);
    form.show();
    return application->exec();
}
