// SPDX-License-Identifier: MIT
#include "window/SessionEnd.h"

#include "window/EditorWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <exception>

namespace notaline {
namespace {

// Set by the signal handler, which may do nothing else safely; the event loop
// looks at it.
std::atomic<bool> terminationRequested = false;

extern "C" void NoteTermination(int /*signal*/)
{
    terminationRequested = true;
}

// How often the event loop looks for a SIGTERM: soon enough for a logout,
// which waits seconds before it kills.
constexpr int TerminationCheckMs = 200;

}  // namespace

SessionEnd::SessionEnd(EditorWindow& window) : window_(window)
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData, Qt::DirectConnection);
    connect(
        qGuiApp, &QGuiApplication::saveStateRequest, this,
        [this](QSessionManager&) { window_.RunHandler([this] { window_.SaveSettings(); }); }, Qt::DirectConnection);

    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler must not take a lock");
    (void)std::signal(SIGTERM, NoteTermination);  // without it SIGTERM ends at once, as before
    auto* check = new QTimer(this);
    connect(check, &QTimer::timeout, this, [this] {
        if (terminationRequested)
            Terminate();
    });
    check->start(TerminationCheckMs);
}

SessionEnd::~SessionEnd()
{
    (void)std::signal(SIGTERM, SIG_DFL);  // the previous handler was the default one
}

void SessionEnd::CommitData(QSessionManager& manager)
{
    bool mayEnd = true;
    if (manager.allowsInteraction()) {
        window_.RunHandler([&] { mayEnd = window_.MayLeave(); });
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
    QCoreApplication::exit(0);
}

}  // namespace notaline
