#include "window/Application.h"
#include "window/TForm1.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Qt aborts with a toolkit message when it finds no display; say plainly
// what is missing instead. An explicit QT_QPA_PLATFORM is the user's choice.
bool DisplayAvailable()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[])
{
    // Comments are converted with the locale's character set.
    std::setlocale(LC_ALL, "");

    if (!DisplayAvailable()) {
        std::fputs(
            "notaline: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it from a desktop session, or on a virtual display:\n"
            "  xvfb-run -s '-screen 0 1280x1024x24' notaline FILE.jpg\n"
            "To read or change a comment without a window, use notaline-cli.\n",
            stderr);
        return 1;
    }

    QApplication application(argc, argv);
    notaline::SetUpApplication(application);

    // argv after Qt has taken its own options out, bytes as given.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    notaline::TForm1 form(arguments);
    // A start with Ctrl held has added or removed the shell entry and
    // reported it: the program ends without showing the window.
    if (form.Ending())
        return 0;
    form.show();
    return application.exec();
}
