// SPDX-License-Identifier: MIT
#include "platform/ReadLease.h"

#include "platform/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <signal.h>

namespace notaline {
namespace {

// The lease's file has been opened for writing: the save it guards will fail,
// so the writer may go on at once.
void GiveUpBrokenLease(int, siginfo_t* info, void*)
{
    const int saved = errno;
    (void)::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);  // a lease already gone has nothing to give up
    errno = saved;
}

bool BreaksAreAnswered()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = GiveUpBrokenLease;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGIO, &action, nullptr) == 0;
    }();
    return installed;
}

}  // namespace

LeaseOutcome TakeReadLease(const FileDescriptor& reader)
{
    // F_SETSIG names the signal explicitly, so that the handler learns the
    // descriptor whose lease broke.
    if (!BreaksAreAnswered() || ::fcntl(reader.get(), F_SETSIG, SIGIO) != 0)
        return LeaseOutcome::Unavailable;
    if (::fcntl(reader.get(), F_SETLEASE, F_RDLCK) == 0)
        return LeaseOutcome::Held;
    return errno == EAGAIN ? LeaseOutcome::WriterPresent : LeaseOutcome::Unavailable;
}

bool ReadLeaseIntact(const FileDescriptor& reader)
{
    return ::fcntl(reader.get(), F_GETLEASE) == F_RDLCK;
}

}  // namespace notaline
