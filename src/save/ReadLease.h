// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <string>

namespace notaline {

// The old file of a save, kept open for reading until the save ends, with a
// read lease where the system grants one: the kernel grants it only while
// nobody has the file open for writing, and breaks it when somebody opens it
// for writing. So the save refuses to go ahead when another program has the
// file open for writing now or opens it so before the rename. The program
// answers a break by giving the lease up at once (a handler of SIGIO,
// installed with the first lease), so that the writer is not held up. Where
// no lease can be had (a file of another owner, a file system without
// leases), the save's check of the file's change time is all there is.
// Refusals are "Cannot create file "%s". ..." naming `path`.

class WriterGuard {
public:
    WriterGuard() = default;
    WriterGuard(FileDescriptor reader, const std::string& path);

    // Raises the refusal when a writer has opened the file since the lease
    // was taken.
    void RequireNoWriterSince(const std::string& path) const;
    // Whether a lease tells of writers, and whether one has opened the file
    // since it was taken.
    bool Leased() const { return leased_; }
    bool WriterCame() const;
    // The old file, open for reading.
    const FileDescriptor& Reader() const { return reader_; }

private:
    FileDescriptor reader_;
    bool leased_ = false;
};

// Keeps the lease of `guard` for the scope of the last checks and the
// renames of a save: a writer that opens the file meanwhile waits in its
// open until the scope ends, and WriterCame() tells of it. So the writer
// never opens the old file while it leaves its name, and on a file system
// that goes by path (fusefat) never writes through a name that moves under
// it; it opens whatever file the save left under the name. The wait lasts
// a few renames. Holds nothing without a lease, or while another save of
// the process holds one.
class LeaseHold {
public:
    explicit LeaseHold(const WriterGuard& guard);
    ~LeaseHold();
    LeaseHold(const LeaseHold&) = delete;
    LeaseHold& operator=(const LeaseHold&) = delete;

private:
    int held_ = -1;
};

}  // namespace notaline
