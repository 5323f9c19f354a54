// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace notaline::test {

// What one run of notaline-cli left behind. A run that a signal ended has
// 128 + the signal's number as its exit code, as a shell reports it.
struct CliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The built notaline-cli, started by a test with the arguments, in the C
// locale so that the system's messages are predictable, or in the one given.
class CliProcess {
public:
    // `input` is what the child reads on its standard input. With
    // `fileSizeLimit`, the child cannot grow a file beyond that many bytes
    // (RLIMIT_FSIZE, SIGXFSZ at its default: the program must ignore it
    // itself), the way a full disk stops it.
    explicit CliProcess(const std::vector<std::string>& arguments, std::string_view input = {},
                        std::optional<rlim_t> fileSizeLimit = {}, const std::string& locale = "C");
    // Another program, started the same way: `command` is its path (or its
    // name, found on the PATH) and its arguments.
    struct Program {
        std::vector<std::string> Command;
    };
    explicit CliProcess(const Program& program, std::string_view input = {}, std::optional<rlim_t> fileSizeLimit = {},
                        const std::string& locale = "C");
    // A child still running is killed and reaped.
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void Kill();
    // Feeds the input, collects both outputs and waits for the end.
    CliRun Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pendingInput_;
};

// Starts notaline-cli with `arguments` and kills it with SIGKILL after
// `delay`; what it wrote and how it ended tell nothing, so only the files it
// left behind are the test's to look at.
void RunCliKilledAfter(const std::vector<std::string>& arguments, std::chrono::microseconds delay);

// The built notaline-cli, for a test that starts it another way (as another
// user, for instance).
std::string CliPath();

// One whole run of notaline-cli, in the locale given (LC_ALL).
CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = {}, const std::string& locale = "C");

// One whole run of another program (a peer, a shell), given as for
// CliProcess::Program.
CliRun RunProgram(const std::vector<std::string>& command, std::string_view input = {});

// The output of a run of another program that the test needs to succeed (a
// tool making a test photo); a failure fails the test, naming the tool.
std::string OutputOfNeededRun(const std::vector<std::string>& command);

}  // namespace notaline::test
