// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace notaline::test {

// Bits that an argument of a call must all have (in its low 32 bits).
struct ArgumentBits {
    int index;
    std::uint32_t bits;
};

// A system call that the kernel refuses with `error` without running it (an
// `error` of 0: answers success without running it, as a file system that
// takes a call and ignores it),
// either every time or, with `fromOffset`, only for reads at that offset of
// a file or beyond (pread's fourth argument), or, with `withBits`, only
// where an argument has those bits (openat's flags with O_TMPFILE, say).
struct SystemCallRefusal {
    long call;
    int error;
    std::optional<std::uint32_t> fromOffset;
    std::optional<ArgumentBits> withBits = std::nullopt;
};

// Runs `work` on a thread of its own on which the kernel refuses the call as
// said (a seccomp filter, which binds that thread alone and ends with it), so
// that a test reaches the code behind a failure no real file system gives on
// demand. Exceptions of `work` reach the caller.
void RunWithRefusal(const SystemCallRefusal& refusal, const std::function<void()>& work);
// The same with every one of `refusals` in force, as a file system that
// lacks several features answers.
void RunWithRefusals(std::span<const SystemCallRefusal> refusals, const std::function<void()>& work);

// Why RunWithRefusal cannot work on this machine, or null where it can: its
// filter knows the system calls of x86-64 alone. A test that needs it skips
// elsewhere, saying so:
//     if (const char* reason = WhyCallsCannotBeRefused())
//         GTEST_SKIP() << reason;
const char* WhyCallsCannotBeRefused();

}  // namespace notaline::test
