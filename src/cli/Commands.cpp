// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

#include <cstdio>

namespace notaline::cli {

void ReportFailure(const std::string& what, const std::string& message)
{
    std::fprintf(stderr, "notaline-cli: %s: %s\n", what.c_str(), message.c_str());
}

}  // namespace notaline::cli
