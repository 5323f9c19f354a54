// SPDX-License-Identifier: MIT
#pragma once

namespace notaline::cli {

// Exit statuses of notaline-cli.
inline constexpr int ExitSuccess = 0;  // every file done
inline constexpr int ExitFailure = 1;  // at least one file failed
inline constexpr int ExitUsage = 2;    // the command line itself is wrong

}  // namespace notaline::cli
