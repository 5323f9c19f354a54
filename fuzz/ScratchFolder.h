// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace notaline::fuzz {

// A private folder for the files one fuzzing process works on, in memory
// (/dev/shm) where the machine has it, so that each input costs no disk
// traffic. It is made at the first call and removed when the process ends.
const std::string& ScratchFolder();

// The full path of a name in the scratch folder.
std::string ScratchFile(std::string_view name);

// Whole-file helpers that abort on failure: a fuzzer that cannot set up its
// input must stop loudly rather than report findings about the wrong bytes.
void WriteFileOrDie(const std::string& path, std::string_view bytes);
std::string ReadFileOrDie(const std::string& path);

// The names in the scratch folder, sorted.
std::vector<std::string> ScratchNames();

// Prints the message and aborts, which libFuzzer reports with the input.
[[noreturn]] void Fail(const char* what);

}  // namespace notaline::fuzz
