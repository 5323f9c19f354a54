// SPDX-License-Identifier: MIT
#include "platform/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>

// Starts a child process with posix_spawnp, handing on this process's environment, and turns the
// way it ended into one yes or no.
extern char** environ;

namespace notaline {

bool RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));  // posix_spawnp does not write to them
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal handler can interrupt the wait; giving up then would leave the child unreaped.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace notaline
