// SPDX-License-Identifier: MIT
#include "support/KilledAtRandom.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace notaline::test {

void KillAtRandomMoments(int kills, std::chrono::microseconds span, const std::function<void(int round)>& round,
                         const std::function<void(int kill)>& check)
{
    KillDelays delays(span);
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = ::fork();
        if (child < 0)
            throw std::runtime_error("cannot start a child process");
        if (child == 0) {
            try {
                for (int i = 0;; ++i)
                    round(i);
            } catch (...) {
                ::_exit(1);
            }
        }
        std::this_thread::sleep_for(delays.Next());
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status))
            throw std::runtime_error("the child ended before the kill: a round failed");
        check(kill);
    }
}

}  // namespace notaline::test
