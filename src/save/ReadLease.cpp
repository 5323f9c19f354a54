// SPDX-License-Identifier: MIT
#include "save/ReadLease.h"

#include "platform/Error.h"

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <signal.h>

namespace notaline {

namespace {

// The descriptor whose lease a LeaseHold keeps, or -1.
std::atomic<int> heldLease{-1};

// The lease's file has been opened for writing: the save it guards will fail,
// so the writer may go on at once, unless the save is moving names: then
// LeaseHold gives the lease up once it is done.
void GiveUpBrokenLease(int, siginfo_t* info, void*)
{
    if (info->si_fd == heldLease.load())
        return;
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

enum class LeaseOutcome {
    Held,           // no other process has the file open for writing
    WriterPresent,  // another process has it open for writing
    Unavailable,    // no lease here: a file of another owner, a file system without leases
};

// Takes a read lease on the file open for reading as `reader`.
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

// Whether the lease that TakeReadLease took on `reader` still stands: false
// once somebody has opened the file for writing.
bool ReadLeaseIntact(const FileDescriptor& reader)
{
    return ::fcntl(reader.get(), F_GETLEASE) == F_RDLCK;
}

}  // namespace

WriterGuard::WriterGuard(FileDescriptor reader, const std::string& path) : reader_(std::move(reader))
{
    switch (TakeReadLease(reader_)) {
    case LeaseOutcome::Held:
        leased_ = true;
        break;
    case LeaseOutcome::WriterPresent:
        throw CannotCreateFile(path, "Another program has it open for writing");
    case LeaseOutcome::Unavailable:
        break;  // the check of the change time is all there is
    }
}

void WriterGuard::RequireNoWriterSince(const std::string& path) const
{
    if (WriterCame())
        throw OpenedForWritingError(path);
}

bool WriterGuard::WriterCame() const
{
    return leased_ && !ReadLeaseIntact(reader_);
}

LeaseHold::LeaseHold(const WriterGuard& guard)
{
    int none = -1;
    if (guard.Leased() && heldLease.compare_exchange_strong(none, guard.Reader().get()))
        held_ = guard.Reader().get();
}

LeaseHold::~LeaseHold()
{
    if (held_ < 0)
        return;
    heldLease.store(-1);
    // A writer waits in its open until the lease is given up.
    if (::fcntl(held_, F_GETLEASE) != F_RDLCK)
        (void)::fcntl(held_, F_SETLEASE, F_UNLCK);  // a lease already gone has nothing to give up
}

}  // namespace notaline
