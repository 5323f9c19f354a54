// SPDX-License-Identifier: MIT
#pragma once

#include "platform/TerminationSignal.h"

#include <QObject>

class QSessionManager;

namespace notaline {

class EditorWindow;

// The end of the desktop session, which ends the program without closing its
// window: a session manager's request to save its work, and SIGTERM, which
// a logout sends to what is left. Either way the settings are written as
// closing writes them; the comment is never saved without the user's word.
// A session manager that lets the program talk to the user gets the question
// that closing asks, and a Cancel stops the logout.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(EditorWindow& window);

private:
    void CommitData(QSessionManager& manager);
    void Terminate();

    EditorWindow& window_;
    TerminationSignal termination_;
};

}  // namespace notaline
