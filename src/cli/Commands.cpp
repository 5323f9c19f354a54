// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

#include "cli/Output.h"

namespace notaline::cli {

// Only writes the line; the exit status is left to the caller. `what` need not be a file:
// PayloadOf passes "--text" and RunCommandLine "standard output".
void ReportFailure(const std::string& what, const std::string& message)
{
    WriteErrorLine("notaline-cli: " + what + ": " + message);
}

void ReportWarning(const std::string& what, const std::string& message)
{
    WriteErrorLine("notaline-cli: " + what + ": warning: " + message);
}

void ReportSkippedLink(const std::string& link)
{
    std::fprintf(stderr, "notaline-cli: %s: skipped: a symbolic link to a file outside the walked folder\n",
                 link.c_str());
}

}  // namespace notaline::cli
