// SPDX-License-Identifier: MIT
#include "window/DisplayConnection.h"

#include "core/DisplayPlatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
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

constexpr char WithoutAWindow[] = "To read or change a comment without a window, use notaline-cli.\n";

[[noreturn]] void EndWith(const std::string& message)
{
    (void)std::fputs(message.c_str(), stderr);  // nothing more to tell if even this fails
    std::_Exit(1);
}

// No display at all: a virtual one is the way to run the window.
[[noreturn]] void EndWithoutDisplay()
{
    EndWith(
        "notaline: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Run it from a desktop session, or on a virtual display:\n"
        "  xvfb-run -s '-screen 0 1280x1024x24' notaline FILE.jpg\n"
        + std::string(WithoutAWindow));
}

// The toolkit's messages while it connects: held back, since on success they
// are handed on as they came, and on failure they are the reason ours gives.
struct HeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};
std::vector<HeldMessage> heldMessages;
// The displays the user named, and the platforms the toolkit was to try.
std::string namedDisplays;
std::string platformsTried;

bool PlatformPluginInstalled(std::string_view plugin)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
    return QFileInfo::exists(folder + QString::fromUtf8(plugin.data(), static_cast<qsizetype>(plugin.size())));
}

// A display is named, and the toolkit could start on none of the platforms
// tried: its own words say why, and a missing package is named.
[[noreturn]] void EndWithoutPlatform()
{
    std::string message = "notaline: cannot start the window on the display (" + namedDisplays + ").\n";
    if (!heldMessages.empty())
        message += "The toolkit (Qt) said:\n";
    for (const HeldMessage& held : heldMessages)
        message += "  " + (held.Category.empty() ? "" : held.Category + ": ") + held.Text.toStdString() + "\n";
    for (const std::string& package : MissingPlatformPackages(platformsTried, PlatformPluginInstalled))
        message += "Install the package " + package + ", which lets Qt programs use this display.\n";
    EndWith(message + WithoutAWindow);
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The toolkit's fatal message when no platform could be started: it
    // aborts as soon as this returns, so the process ends here instead. Its
    // text only advises reinstalling the program; the reasons came before.
    if (type == QtFatalMsg)
        EndWithoutPlatform();
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv)
{
    if (!DisplayIsNamed(ReadEnvironment))
        EndWithoutDisplay();
    namedDisplays = NamedDisplays(ReadEnvironment);
    const std::optional<std::string> chosen = PlatformToChoose(ReadEnvironment);
    platformsTried = chosen ? *chosen : std::string(ReadEnvironment("QT_QPA_PLATFORM"));
    if (chosen)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*chosen));

    const QtMessageHandler previous = qInstallMessageHandler(HoldOrEnd);
    auto application = std::make_unique<QApplication>(argc, argv);
    (void)qInstallMessageHandler(previous);  // the handler returned is ours
    // Our choice is the window's alone: a viewer the window starts chooses
    // for itself.
    if (chosen)
        qunsetenv("QT_QPA_PLATFORM");
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.c_str());
        qt_message_output(held.Type, context, held.Text);
    }
    heldMessages.clear();
    return application;
}

}  // namespace notaline
