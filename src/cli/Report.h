// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>

namespace notaline::cli {

// Every line notaline-cli says on standard error about a file, a folder or
// the command line: "notaline-cli: WHAT: MESSAGE", through WriteErrorLine, so
// that a name met by -r cannot drive the terminal.
enum class ReportKind {
    Failure,  // the file, folder or table failed; the exit status says so
    Warning,  // "warning: MESSAGE": damage the user should know of, no failure
    Notice,   // what a save could not keep, or did besides; no failure
    Note,     // what was done or passed over, no failure; -q silences it
};

void Report(ReportKind kind, const std::string& what, const std::string& message);

inline void ReportFailure(const std::string& what, const std::string& message)
{
    Report(ReportKind::Failure, what, message);
}
inline void ReportWarning(const std::string& what, const std::string& message)
{
    Report(ReportKind::Warning, what, message);
}
inline void ReportNote(const std::string& what, const std::string& message)
{
    Report(ReportKind::Note, what, message);
}

// How much a run that changes files says besides its failures, warnings
// and notices: -q nothing more; by default its notes, and its summary when
// standard error is a terminal; -v its notes and its summary.
enum class Verbosity { Quiet, Normal, Verbose };
void SetVerbosity(Verbosity verbosity);

// "notaline-cli: LINE" on standard error, where the verbosity asks for the
// summary of a run.
void ReportSummary(const std::string& line);

// The message of a failure in notaline-cli's words: the window's own texts
// for the kinds it words for its users (the name test, the first bytes) are
// said here as a command line user needs them; the others as they are.
std::string MessageFor(const std::exception& failure);

// The note for a symbolic link that a walk skipped because it leads outside
// the walked folder.
void ReportSkippedLink(const std::string& link);

}  // namespace notaline::cli
