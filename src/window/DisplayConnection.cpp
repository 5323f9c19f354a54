// SPDX-License-Identifier: MIT
#include "window/DisplayConnection.h"

#include "core/DisplayPlatform.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace notaline {
namespace {

const char* ReadEnvironment(const char* name)
{
    return std::getenv(name);
}

[[noreturn]] void EndWithoutDisplay(const std::string& problem)
{
    const std::string message = "notaline: " + problem
                                + ".\n"
                                  "Run it from a desktop session, or on a virtual display:\n"
                                  "  xvfb-run -s '-screen 0 1280x1024x24' notaline FILE.jpg\n"
                                  "To read or change a comment without a window, use notaline-cli.\n";
    (void)std::fputs(message.c_str(), stderr);  // nothing more to tell if even this fails
    std::_Exit(1);
}

// The toolkit's messages while it connects: held back, since on failure
// ours says what matters, and handed on once the connection stands.
struct HeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};
std::vector<HeldMessage> heldMessages;
// The displays the user named, before the program chose a platform.
std::string namedDisplays;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The toolkit's fatal message when no platform could be started: it
    // aborts as soon as this returns, so the process ends here instead.
    if (type == QtFatalMsg)
        EndWithoutDisplay("cannot reach the display (" + namedDisplays + ")");
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv)
{
    if (!DisplayIsNamed(ReadEnvironment))
        EndWithoutDisplay("no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    namedDisplays = NamedDisplays(ReadEnvironment);
    if (const auto platform = PlatformToChoose(ReadEnvironment))
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));

    const QtMessageHandler previous = qInstallMessageHandler(HoldOrEnd);
    auto application = std::make_unique<QApplication>(argc, argv);
    (void)qInstallMessageHandler(previous);  // the handler returned is ours
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.c_str());
        qt_message_output(held.Type, context, held.Text);
    }
    heldMessages.clear();
    return application;
}

}  // namespace notaline
