#include "cli/Commands.h"

#include "cli/CommandLine.h"
#include "cli/Progress.h"
#include "cli/TerminalText.h"
#include "complib/JPEG_Utils.h"
#include "core/Error.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <unistd.h>

namespace notaline::cli {

namespace {

// The name test comes first so that nothing, not even the attributes of the
// file, is touched when the name is refused.
void RequireJpegFileName(const std::string& file)
{
    if (!IsJpegFileName(file))
        throw Error("File is not a JPEG");
}

// The bytes on standard output; on a terminal with their control characters
// shown, so that a comment cannot drive the terminal.
void WriteToStandardOutput(std::string_view payload)
{
    const std::string shown = isatty(STDOUT_FILENO) ? EscapeForTerminal(payload) : std::string(payload);
    if (std::fwrite(shown.data(), 1, shown.size(), stdout) != shown.size() || std::fflush(stdout) != 0)
        throw Error(SystemReason(errno));
}

}  // namespace

void ReportFailure(const std::string& what, const std::string& message)
{
    std::fprintf(stderr, "notaline-cli: %s: %s\n", what.c_str(), message.c_str());
}

int GetComment(const std::string& file)
{
    std::string payload;
    try {
        RequireJpegFileName(file);
        JPEG_Utils store;
        payload = store.ReadCommentPayload(file);
    } catch (const std::exception& e) {
        ReportFailure(file, e.what());
        return ExitFailure;
    }
    try {
        WriteToStandardOutput(payload);
    } catch (const Error& e) {
        ReportFailure("standard output", e.what());
        return ExitFailure;
    }
    return ExitSuccess;
}

int SetComments(const std::vector<std::string>& files, std::string_view payload, const SaveOptions& options)
{
    Progress progress(files.size(), files.size() > 1 && isatty(STDERR_FILENO));
    int status = ExitSuccess;
    for (const std::string& file : files) {
        try {
            RequireJpegFileName(file);
            // A store of its own per file: keep-date puts back this file's
            // time, captured just before its save.
            JPEG_Utils store;
            if (options.KeepDate)
                GetFileCreationTime(file, store.LastReadCreationTime);
            SaveComment(store, file, payload, options);
        } catch (const std::exception& e) {
            progress.Clear();
            ReportFailure(file, e.what());
            status = ExitFailure;
        }
        progress.Advance();
    }
    return status;
}

}  // namespace notaline::cli
