// SPDX-License-Identifier: MIT
#include "cli/Output.h"

#include "cli/TerminalText.h"
#include "platform/CodePage.h"
#include "platform/Terminal.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace notaline::cli {

namespace {

// Escaping for a terminal needs the locale's character type, which is set
// only then: into pipes and files, notaline-cli starts without a locale.
bool Escaped(bool terminal)
{
    if (terminal)
        CodePage::UseCharacterTypeOfEnvironment();
    return terminal;
}

bool OutputIsTerminal()
{
    static const bool terminal = Escaped(StandardOutputIsTerminal());
    return terminal;
}

bool ErrorIsTerminal()
{
    static const bool terminal = Escaped(StandardErrorIsTerminal());
    return terminal;
}

[[noreturn]] void ThrowOutputError(int errnum)
{
    throw OutputError(SystemReason(errnum), errnum);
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
        ThrowOutputError(errno);
}

void FlushOutput()
{
    if (std::fflush(stdout) != 0)
        ThrowOutputError(errno);
}

void WriteErrorLine(std::string_view line)
{
    std::string text = ErrorIsTerminal() ? EscapeForTerminal(line, CodePage::CurrentIsUtf8()) : std::string(line);
    text += '\n';
    (void)std::fwrite(text.data(), 1, text.size(), stderr);  // see the header
}

}  // namespace notaline::cli
