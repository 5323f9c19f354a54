// SPDX-License-Identifier: MIT
#include "cli/Report.h"

#include "cli/Output.h"

namespace notaline::cli {

namespace {

bool notesShown = true;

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
        if (notesShown)
            WriteErrorLine("notaline-cli: " + what + ": " + message);
        return;
    }
}

void ShowNotes(bool shown)
{
    notesShown = shown;
}

void ReportSkippedLink(const std::string& link)
{
    ReportNote(link, "skipped: a symbolic link to a file outside the walked folder");
}

}  // namespace notaline::cli
