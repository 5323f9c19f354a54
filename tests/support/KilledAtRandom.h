// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>

namespace notaline::test {

// Starts `round` over and over, round 0, 1, 2, ..., in a child process, and
// kills that process with SIGKILL after a random delay of up to `span`
// (from a fixed seed), `kills` times; after each kill, `check` looks at what
// the child left behind, with the number of the kill.
void KillAtRandomMoments(int kills, std::chrono::microseconds span, const std::function<void(int round)>& round,
                         const std::function<void(int kill)>& check);

}  // namespace notaline::test
