// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include <cstdio>

namespace notaline::cli {

Progress::Progress(std::optional<std::size_t> total, bool shown) : total_(total), shown_(shown) {}

Progress::~Progress()
{
    Clear();
}

void Progress::Advance()
{
    ++done_;
    if (!shown_)
        return;
    // Carriage return and "erase to end of line" redraw the line in place.
    if (total_)
        std::fprintf(stderr, "\r%zu/%zu\x1b[K", done_, *total_);
    else
        std::fprintf(stderr, "\r%zu\x1b[K", done_);
    std::fflush(stderr);
    drawn_ = true;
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
