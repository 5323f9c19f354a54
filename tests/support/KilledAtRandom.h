// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace notaline::test {

// Moments to kill a process at, spread evenly over `span`: the same ones on
// every run, from a fixed seed, so that a failure can be run again.
class KillDelays {
public:
    static constexpr std::uint32_t Seed = 20261217;

    explicit KillDelays(std::chrono::microseconds span) : pick_(0, span.count()) {}

    std::chrono::microseconds Next() { return std::chrono::microseconds(pick_(random_)); }
    std::chrono::microseconds Span() const { return std::chrono::microseconds(pick_.max()); }

private:
    std::mt19937 random_{Seed};
    std::uniform_int_distribution<std::int64_t> pick_;
};

// Starts `round` over and over, round 0, 1, 2, ..., in a child process, and
// kills that process with SIGKILL after a random delay of up to `span`
// (from a fixed seed), `kills` times; after each kill, `check` looks at what
// the child left behind, with the number of the kill.
void KillAtRandomMoments(int kills, std::chrono::microseconds span, const std::function<void(int round)>& round,
                         const std::function<void(int kill)>& check);

}  // namespace notaline::test
