/*
 * Runs a program as a child process, hands it its standard input and collects its output, its
 * errors and its exit code. RunCli puts the command-line program in front of the arguments and
 * leaves the rest to RunCommand. That makes three pipes, starts the child on them, closes the
 * child's ends, has Exchange move the bytes until each pipe is closed, and only then waits for the
 * exit, since a child with much output could not finish before it is read.
 */
#include "CliProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace notaline::test {

namespace {

// Has no destructor: RunCommand closes the child's ends and Exchange the parent's.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (pipe(ends) != 0)
            throw std::runtime_error("cannot create a pipe");
        read = ends[0];
        write = ends[1];
    }
};

// The pointers lead into `storage`, which must outlive them unchanged. They are taken once it is
// complete, as growing it could move the strings.
std::vector<char*> Environment(std::vector<std::string>& storage)
{
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("LC_ALL=") && !variable.starts_with("LANGUAGE="))
            storage.emplace_back(variable);
    }
    // LC_ALL outranks LANG and the other LC_ variables, so those can stay.
    storage.emplace_back("LC_ALL=C");
    std::vector<char*> pointers;
    for (std::string& variable : storage)
        pointers.push_back(variable.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Feeds the input and drains both outputs at once, so that no pipe fills up
// and stalls the child.
void Exchange(int input, std::string_view bytes, int out, int err, CliRun& run)
{
    pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {input, POLLOUT, 0}};
    std::string* sinks[2] = {&run.Out, &run.Err};
    int open = 3;
    if (bytes.empty()) {
        close(input);
        // poll skips negative descriptors, so -1 marks a closed pipe.
        fds[2].fd = -1;
        --open;
    }
    while (open > 0) {
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a hang-up may come alone, and the read then
            // returns 0 and closes the pipe.
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buffer[65536];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents) {
            const ssize_t count = fds[2].revents & POLLOUT ? write(input, bytes.data(), bytes.size()) : -1;
            if (count > 0)
                bytes.remove_prefix(static_cast<std::size_t>(count));
            // Closing tells the child its input has ended. If the child stops reading, only the
            // feeding ends; its outputs are still drained.
            if (count <= 0 || bytes.empty()) {
                close(input);
                fds[2].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input)
{
    std::vector<std::string> command{NOTALINE_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, input);
}

CliRun RunCommand(const std::vector<std::string>& command, std::string_view input)
{
    // A child that stops reading early must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    // Runs in the child after the dup2 calls. A copy of in.write left open there would keep its
    // own input from ever ending.
    for (int end : {in.write, out.read, err.read, in.read, out.write, err.write})
        posix_spawn_file_actions_addclose(&actions, end);

    std::vector<std::string> argumentStorage = command;
    std::vector<char*> argv;
    for (std::string& argument : argumentStorage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentStorage;
    std::vector<char*> envp = Environment(environmentStorage);

    pid_t child;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held out.write or err.write, the reads in Exchange would never see the end.
    close(in.read);
    close(out.write);
    close(err.write);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + command.front());

    CliRun run;
    Exchange(in.write, input, out.read, err.read, run);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports as in a shell: SIGKILL, 9, gives 137.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace notaline::test
