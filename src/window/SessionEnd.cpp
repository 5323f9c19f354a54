// SPDX-License-Identifier: MIT
#include "window/SessionEnd.h"

#include "window/EditorWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <exception>

namespace notaline {

SessionEnd::SessionEnd(EditorWindow& window) : window_(window)
{
    // Direct, so that the slot runs before the signal returns: a cancel must reach the manager
    // while the request is still being handled.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData, Qt::DirectConnection);
    connect(
        qGuiApp, &QGuiApplication::saveStateRequest, this,
        [this](QSessionManager&) { window_.RunHandler([this] { window_.SaveSettings(); }); }, Qt::DirectConnection);

    // Watched from the event loop, so Terminate runs as ordinary code there, not inside a signal
    // handler.
    auto* notifier = new QSocketNotifier(termination_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        notifier->setEnabled(false);  // the descriptor stays readable; one end is enough
        Terminate();
    });
}

void SessionEnd::CommitData(QSessionManager& manager)
{
    // Stays true when no interaction is allowed: the settings are then written without a question.
    bool mayEnd = true;
    if (manager.allowsInteraction()) {
        window_.RunHandler([&] { mayEnd = window_.MayLeave(); });
        // Gives back the right to interact, which other programs may be waiting for.
        manager.release();
    }
    if (!mayEnd) {
        manager.cancel();
        return;
    }
    window_.RunHandler([this] { window_.SaveSettings(); });
}

void SessionEnd::Terminate()
{
    // No one may be asked anything now: a failure to write goes to the log.
    try {
        window_.SaveSettings();
    } catch (const std::exception& error) {
        qWarning("notaline: %s", error.what());
    }
    // Leaves the event loop without closing the window, so closeEvent asks nothing.
    QCoreApplication::exit(0);
}

}  // namespace notaline
