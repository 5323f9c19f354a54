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
// input, in the locale given (LC_ALL): by default the C locale, so that the
// system's messages are predictable.
CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = {}, const std::string& locale = "C");

}  // namespace notaline::test
