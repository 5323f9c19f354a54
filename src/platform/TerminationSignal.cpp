// SPDX-License-Identifier: MIT
#include "platform/TerminationSignal.h"

#include "platform/Error.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace notaline {
namespace {

// The pipe's write end for the handler, which may touch nothing but a
// lock-free atomic and write(2); -1 while no instance lives.
std::atomic<int> signalWriteEnd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler must not take a lock");

extern "C" void NoteTermination(int /*signal*/)
{
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const char byte = 1;
    // A full pipe already says what one more byte would.
    (void)::write(signalWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignal::TerminationSignal()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error("Cannot catch the end of the session", errno);
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    int expected = -1;
    if (!signalWriteEnd.compare_exchange_strong(expected, writeEnd_)) {
        ::close(readEnd_);
        ::close(writeEnd_);
        throw Error("The end of the session is caught twice");
    }

    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the loop's own system calls go on as if nothing came
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        const int code = errno;
        signalWriteEnd = -1;
        ::close(readEnd_);
        ::close(writeEnd_);
        throw Error("Cannot catch the end of the session", code);
    }
}

TerminationSignal::~TerminationSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    (void)::sigaction(SIGTERM, &action, nullptr);
    signalWriteEnd = -1;
    ::close(readEnd_);
    ::close(writeEnd_);
}

}  // namespace notaline
