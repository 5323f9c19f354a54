// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// SIGTERM, as a logout sends it, caught for an event loop. While an instance
// lives the signal no longer ends the program at once: it makes Descriptor()
// readable instead, so the loop learns of it through a socket notifier and
// ends in its own time. One instance at a time; its end gives the signal its
// default action back.
class TerminationSignal {
public:
    // Raises an Error when the pipe cannot be made or the handler installed.
    TerminationSignal();
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // Readable once the signal has come; it stays readable.
    int Descriptor() const { return readEnd_; }

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

}  // namespace notaline
