// SPDX-License-Identifier: MIT
#include "support/SystemCallRefusal.h"

#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace notaline::test {
namespace {

constexpr std::uint32_t ArgumentLow(int index)
{
    return offsetof(seccomp_data, args) + 8 * index;
}

void InstallFilter(const SystemCallRefusal& refusal)
{
    const auto refuse = static_cast<std::uint32_t>(SECCOMP_RET_ERRNO | (refusal.error & SECCOMP_RET_DATA));
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(refusal.call), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    if (refusal.fromOffset) {
        // The offset's high word first: any set bit lies beyond a 32-bit offset.
        program.insert(program.end(), {
                                          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentLow(3) + 4),
                                          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 3),
                                          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentLow(3)),
                                          BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, *refusal.fromOffset, 1, 0),
                                          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                                      });
    }
    if (refusal.withBits) {
        const std::uint32_t bits = refusal.withBits->bits;
        program.insert(program.end(), {
                                          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentLow(refusal.withBits->index)),
                                          BPF_STMT(BPF_ALU | BPF_AND | BPF_K, bits),
                                          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, bits, 1, 0),
                                          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                                      });
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
        || ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
        throw std::runtime_error("cannot install the seccomp filter");
}

}  // namespace

const char* WhyCallsCannotBeRefused()
{
#if defined(__x86_64__)
    return nullptr;
#else
    return "the seccomp filter that refuses system calls knows x86-64's alone";
#endif
}

void RunWithRefusal(const SystemCallRefusal& refusal, const std::function<void()>& work)
{
    RunWithRefusals({&refusal, 1}, work);
}

void RunWithRefusals(std::span<const SystemCallRefusal> refusals, const std::function<void()>& work)
{
    if (const char* reason = WhyCallsCannotBeRefused())
        throw std::logic_error(reason);
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            // Filters stack: a call that any of them refuses is refused.
            for (const SystemCallRefusal& refusal : refusals)
                InstallFilter(refusal);
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace notaline::test
