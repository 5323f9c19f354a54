// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

#include <cstdio>

namespace notaline::cli {

void ReportFailure(const std::string& what, const std::string& message)
{
    std::fprintf(stderr, "notaline-cli: %s: %s\n", what.c_str(), message.c_str());
}

void ReportSkippedLink(const std::string& link)
{
    std::fprintf(stderr, "notaline-cli: %s: skipped: a symbolic link to a file outside the walked folder\n",
                 link.c_str());
}

}  // namespace notaline::cli
