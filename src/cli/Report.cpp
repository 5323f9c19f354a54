// SPDX-License-Identifier: MIT
#include "cli/Report.h"

#include "cli/Output.h"
#include "platform/Error.h"
#include "platform/Terminal.h"

namespace notaline::cli {

namespace {

// Words and filters what a run says on standard error. Report puts the program's name and the
// subject before a message and hands the line to WriteErrorLine. The level kept here, Normal until
// SetVerbosity changes it, decides on notes and the summary alone. MessageFor turns a caught
// exception into text that can be passed to Report.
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

std::string MessageFor(const std::exception& failure)
{
    // An exception of another type has no Kind to choose by, so its own text is the message.
    const auto* error = dynamic_cast<const Error*>(&failure);
    if (error == nullptr)
        return failure.what();
    switch (error->Kind()) {
    case ErrorKind::NotJpegName:
        return "Not a JPEG by its name: JPEG files are named .jpg, .jpeg, .jpe or .jfif, in any letter case";
    // The detail ends the sentence: for a file of no bytes, "it is empty" follows the colon.
    case ErrorKind::NotJpeg:
        return "Not a JPEG by its first bytes, which in a JPEG (.jpg .jpeg .jpe .jfif) are FF D8 FF: "
               + error->Detail();
    case ErrorKind::FlagForbidsSave:
        return std::string(failure.what()) + "; lsattr shows the flags, and root may lift them with chattr";
    default:
        return failure.what();
    }
}

void ReportSkippedLink(const std::string& link)
{
    ReportNote(link, "skipped: a symbolic link to a file outside the walked folder");
}

}  // namespace notaline::cli
