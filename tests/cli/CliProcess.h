#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace notaline::test {

// What one run of notaline-cli left behind.
struct CliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the built notaline-cli with the arguments, `input` on its standard
// input, in the C locale so that the system's messages are predictable.
CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = {});

// Runs any program the same way: `command` is its path and arguments.
CliRun RunCommand(const std::vector<std::string>& command, std::string_view input = {});

}  // namespace notaline::test
