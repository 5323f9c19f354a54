// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include "platform/Terminal.h"

#include <cstdio>

namespace notaline::cli {

namespace {

// Work done sooner needs no progress line.
constexpr auto ShownAfter = std::chrono::seconds(1);
// A terminal redrawn for every file of a fast run would cost more than the
// run; ten times a second is as often as anyone reads it.
constexpr auto RedrawnEvery = std::chrono::milliseconds(100);

}  // namespace

Progress::Progress(std::optional<std::size_t> total) : total_(total), shown_(total != 1 && StandardErrorIsTerminal()) {}

Progress::~Progress()
{
    Clear();
}

void Progress::Found()
{
    ++found_;
}

void Progress::Done()
{
    ++done_;
    Draw();
}

void Progress::Failed()
{
    ++failed_;
    Draw();
}

void Progress::Draw()
{
    if (!shown_)
        return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < ShownAfter || (drawn_ && now - lastDrawn_ < RedrawnEvery))
        return;
    // Carriage return and "erase to end of line" redraw the line in place.
    if (total_)
        std::fprintf(stderr, "\r%zu of %zu files done", done_, *total_);
    else
        std::fprintf(stderr, "\r%zu files done of %zu found so far", done_, found_);
    if (failed_ > 0)
        std::fprintf(stderr, ", %zu failed", failed_);
    std::fputs("\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = true;
    lastDrawn_ = now;
}

void Progress::Clear()
{
    if (!drawn_)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace notaline::cli
