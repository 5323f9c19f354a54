// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

class FileDescriptor;

enum class LeaseOutcome {
    Held,           // no other process has the file open for writing
    WriterPresent,  // another process has it open for writing
    Unavailable,    // no lease here: a file of another owner, a file system without leases
};

// Takes a read lease on the file open for reading as `reader`: the kernel
// grants it only while nobody has the file open for writing, and breaks it
// when somebody opens it for writing. The program answers a break by giving
// the lease up at once (a handler of SIGIO, installed with the first lease),
// so that the writer is not held up and ReadLeaseIntact tells of it.
LeaseOutcome TakeReadLease(const FileDescriptor& reader);

// Whether the lease that TakeReadLease took on `reader` still stands: false
// once somebody has opened the file for writing.
bool ReadLeaseIntact(const FileDescriptor& reader);

}  // namespace notaline
