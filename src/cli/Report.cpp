// SPDX-License-Identifier: MIT
#include "cli/Report.h"

#include "cli/Output.h"
#include "platform/Terminal.h"

namespace notaline::cli {

namespace {

Verbosity verbosity = Verbosity::Normal;

}  // namespace

void Report(ReportKind kind, const std::string& what, const std::string& message)
{
    switch (kind) {
    case ReportKind::Failure:
    case ReportKind::Notice:
        return WriteErrorLine("notaline-cli: " + what + ": " + message);
    case ReportKind::Warning:
        return WriteErrorLine("notaline-cli: " + what + ": warning: " + message);
    case ReportKind::Note:
        if (verbosity != Verbosity::Quiet)
            WriteErrorLine("notaline-cli: " + what + ": " + message);
        return;
    }
}

void SetVerbosity(Verbosity chosen)
{
    verbosity = chosen;
}

void ReportSummary(const std::string& line)
{
    if (verbosity == Verbosity::Verbose || (verbosity == Verbosity::Normal && StandardErrorIsTerminal()))
        WriteErrorLine("notaline-cli: " + line);
}

void ReportSkippedLink(const std::string& link)
{
    ReportNote(link, "skipped: a symbolic link to a file outside the walked folder");
}

}  // namespace notaline::cli
