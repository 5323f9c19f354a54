#include "cli/Output.h"

#include "cli/TerminalText.h"
#include "platform/Error.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace notaline::cli {

namespace {

bool OutputIsTerminal()
{
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    return terminal;
}

}  // namespace

void WriteOutput(std::string_view bytes)
{
    std::string escaped;
    if (OutputIsTerminal()) {
        escaped = EscapeForTerminal(bytes);
        bytes = escaped;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        throw Error(SystemReason(errno));
}

void FlushOutput()
{
    if (std::fflush(stdout) != 0)
        throw Error(SystemReason(errno));
}

}  // namespace notaline::cli
