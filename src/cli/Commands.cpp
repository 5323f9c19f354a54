#include "cli/Commands.h"

#include "cli/ExitStatus.h"
#include "cli/Progress.h"
#include "cli/TerminalText.h"
#include "complib/JPEG_Utils.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <span>

#include <sys/stat.h>

#include <unistd.h>

namespace notaline::cli {

namespace {

// The refusal of a name that fails the name test. The test comes first so
// that nothing, not even the attributes of the file, is touched.
Error NotJpegName()
{
    return Error("File is not a JPEG");
}

void RequireJpegFileName(const std::string& file)
{
    if (!IsJpegFileName(file))
        throw NotJpegName();
}

std::string MessageOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The bytes on standard output; on a terminal with their control characters
// shown, so that a comment cannot drive the terminal.
void WriteToStandardOutput(std::string_view payload)
{
    const std::string shown = isatty(STDOUT_FILENO) ? EscapeForTerminal(payload) : std::string(payload);
    if (std::fwrite(shown.data(), 1, shown.size(), stdout) != shown.size() || std::fflush(stdout) != 0)
        throw Error(SystemReason(errno));
}

// A save replaces the file by a new one under this name; the file's other
// hard links keep the old content. Not an error: the user learns of it.
void ReportDetachedLinks(const std::string& file)
{
    std::fprintf(stderr,
                 "notaline-cli: %s: this name now holds the new file; the file's other hard links keep the old "
                 "content\n",
                 file.c_str());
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
    // A many-file save holds two descriptors for each file of a group until
    // the group is flushed, and a group is kept to a quarter of the limit on
    // open descriptors: the higher the limit, the fewer flushes.
    if (files.size() > 1)
        RaiseOpenFileLimit();
    Progress progress(files.size(), files.size() > 1 && isatty(STDERR_FILENO));
    int status = ExitSuccess;
    std::set<std::string> linked;
    const SaveReport report = [&](const std::string& file, std::exception_ptr failure) {
        if (failure) {
            progress.Clear();
            ReportFailure(file, MessageOf(failure));
            status = ExitFailure;
        } else if (linked.contains(file)) {
            progress.Clear();
            ReportDetachedLinks(file);
        }
        progress.Advance();
    };
    // The names that pass the name test are saved together, a run of them at
    // a time, so that a refused name is reported in its place among the rest.
    const std::span<const std::string> names(files);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= names.size(); ++i) {
        if (i < names.size() && IsJpegFileName(names[i]))
            continue;
        const std::span<const std::string> run = names.subspan(runStart, i - runStart);
        for (const std::string& name : run)
            if (const std::optional<struct stat> status = StatusOf(name); status && status->st_nlink > 1)
                linked.insert(name);
        SaveComments(run, payload, options, report);
        if (i < names.size())
            report(names[i], std::make_exception_ptr(NotJpegName()));
        runStart = i + 1;
    }
    return status;
}

}  // namespace notaline::cli
