// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace notaline::cli {

// One line on standard error, rewritten in place: "N of M files done", with
// the files that failed counted apart ("N files done of M found so far"
// while a walk is still finding them). Only a person at a terminal is shown
// it, and only once the work has taken more than a second: a short run
// leaves no trace. It is taken away when the work ends.
class Progress {
public:
    // `total`: how many files there will be, when that is known beforehand;
    // otherwise the files found so far are the total. One file shows none.
    explicit Progress(std::optional<std::size_t> total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more file to do: the total, where it was not known beforehand.
    void Found();
    // One more file done, or failed.
    void Done();
    void Failed();
    // Takes the line away, so that a message can take its place; the next
    // Done or Failed draws it again below.
    void Clear();

private:
    void Draw();

    using Clock = std::chrono::steady_clock;

    std::optional<std::size_t> total_;
    std::size_t found_ = 0;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_{};
};

}  // namespace notaline::cli
