// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace notaline::cli {

// Every byte of the file at `path`, or of standard input when it is "-",
// unchanged. Raises "Cannot open file "%s". %s", or "Cannot read file "%s".
// %s" (for "-", "Cannot read standard input. %s") with the system's reason.
// With a `limit`, at most that many bytes are read.
std::string ReadPayload(const std::string& path, std::size_t limit = SIZE_MAX);

}  // namespace notaline::cli
