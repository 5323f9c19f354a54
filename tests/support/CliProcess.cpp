// SPDX-License-Identifier: MIT
#include "support/CliProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace notaline::test {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot create a pipe");
        read = ends[0];
        write = ends[1];
    }
};

// The test's own environment with the locale forced to the one given.
std::vector<std::string> ChildEnvironment(const std::string& locale)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("LC_ALL=") && !variable.starts_with("LANGUAGE="))
            variables.emplace_back(variable);
    }
    variables.emplace_back("LC_ALL=" + locale);
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Feeds the input and drains both outputs at once, so that no pipe fills up
// and stalls the child.
void Exchange(int& input, std::string_view bytes, int& out, int& err, CliRun& run)
{
    pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {input, POLLOUT, 0}};
    std::string* sinks[2] = {&run.Out, &run.Err};
    int open = 0;
    for (const pollfd& fd : fds)
        open += fd.fd >= 0;
    while (open > 0) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buffer[65536];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents) {
            const ssize_t count = fds[2].revents & POLLOUT ? ::write(fds[2].fd, bytes.data(), bytes.size()) : -1;
            if (count > 0)
                bytes.remove_prefix(static_cast<std::size_t>(count));
            if (count <= 0 || bytes.empty()) {
                ::close(fds[2].fd);
                fds[2].fd = -1;
                --open;
            }
        }
    }
    input = out = err = -1;
}

}  // namespace

namespace {

// The program's path: a name without a slash is looked up on the PATH here,
// before the fork, so that the child only has to exec it.
std::string ProgramPath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return name;
}

std::vector<std::string> CliCommand(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{NOTALINE_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, std::string_view input,
                       std::optional<rlim_t> fileSizeLimit, const std::string& locale)
    : CliProcess(Program{CliCommand(arguments)}, input, fileSizeLimit, locale)
{
}

CliProcess::CliProcess(const Program& program, std::string_view input, std::optional<rlim_t> fileSizeLimit,
                       const std::string& locale)
    : pendingInput_(input)
{
    // A child that stops reading early must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    // Everything the child needs is prepared here: between fork and exec it
    // may only make system calls.
    std::vector<std::string> argumentStrings = program.Command;
    argumentStrings.front() = ProgramPath(argumentStrings.front());
    std::vector<char*> argv = Pointers(argumentStrings);
    std::vector<std::string> environmentStrings = ChildEnvironment(locale);
    std::vector<char*> envp = Pointers(environmentStrings);
    Pipe in, out, err;

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        if (::dup2(in.read, STDIN_FILENO) < 0 || ::dup2(out.write, STDOUT_FILENO) < 0
            || ::dup2(err.write, STDERR_FILENO) < 0)
            ::_exit(127);
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            // SIGXFSZ as a shell leaves it: the program must ignore it itself.
            if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in.read);
    ::close(out.write);
    ::close(err.write);
    input_ = in.write;
    out_ = out.read;
    err_ = err.read;
    // Without input the child sees the end of it at once.
    if (pendingInput_.empty()) {
        ::close(input_);
        input_ = -1;
    }
}

CliProcess::~CliProcess()
{
    if (pid_ > 0) {
        Kill();
        (void)Wait();  // only to reap the child; its output is of no interest any more
    }
}

void CliProcess::Kill()
{
    ::kill(pid_, SIGKILL);
}

CliRun CliProcess::Wait()
{
    CliRun run;
    Exchange(input_, pendingInput_, out_, err_, run);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input, const std::string& locale)
{
    return CliProcess(arguments, input, {}, locale).Wait();
}

CliRun RunProgram(const std::vector<std::string>& command, std::string_view input)
{
    return CliProcess(CliProcess::Program{command}, input).Wait();
}

std::string CliPath()
{
    return NOTALINE_CLI;
}

void RunCliKilledAfter(const std::vector<std::string>& arguments, std::chrono::microseconds delay)
{
    CliProcess run(arguments);
    std::this_thread::sleep_for(delay);
    run.Kill();
    (void)run.Wait();  // killed: its exit and output tell nothing
}

std::string OutputOfNeededRun(const std::vector<std::string>& command)
{
    const CliRun run = RunProgram(command);
    EXPECT_EQ(run.ExitCode, 0) << command.front() << ": " << run.Err;
    return run.Out;
}

}  // namespace notaline::test
