// SPDX-License-Identifier: MIT
#include "cli/Output.h"

#include "cli/TerminalText.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace notaline::cli {

namespace {

bool OutputIsTerminal()
{
    // Escaping for a terminal needs the locale's character type.
    static const bool terminal = [] {
        const bool isTerminal = isatty(STDOUT_FILENO) != 0;
        if (isTerminal)
            CodePage::UseCharacterTypeOfEnvironment();
        return isTerminal;
    }();
    return terminal;
}

}  // namespace

void WriteOutput(std::string_view bytes)
{
    std::string escaped;
    if (OutputIsTerminal()) {
        escaped = EscapeForTerminal(bytes, CodePage::CurrentIsUtf8());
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
