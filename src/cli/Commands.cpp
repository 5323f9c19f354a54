#include "cli/Commands.h"

#include "cli/ExitStatus.h"
#include "cli/Progress.h"
#include "cli/TerminalText.h"
#include "complib/CommentText.h"
#include "complib/JPEG_Utils.h"
#include "core/Settings.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <span>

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
// shown, so that a comment cannot drive the terminal. Written straight to
// the descriptor: a single write needs none of the buffering stdio sets up.
void WriteToStandardOutput(std::string_view payload, bool terminal)
{
    WriteStandardOutput(terminal ? EscapeForTerminal(payload, CodePage::CurrentIsUtf8()) : std::string(payload));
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

int GetComment(const std::string& file, bool decode)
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
    // Only what shows or converts text needs the locale's character type;
    // bytes into a pipe need nothing.
    const bool terminal = isatty(STDOUT_FILENO);
    if (terminal || decode)
        CodePage::UseCharacterTypeOfEnvironment();
    if (decode)
        payload = CommentConversion::ForLocale(ReadSettings(SettingsFilePath()).LegacyCodePage).Readable(payload);
    try {
        WriteToStandardOutput(payload, terminal);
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
    const SaveReport report = [&](const std::string& file, std::exception_ptr failure, bool detachedLinks) {
        if (failure) {
            progress.Clear();
            ReportFailure(file, MessageOf(failure));
            status = ExitFailure;
        } else if (detachedLinks) {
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
        SaveComments(run, payload, options, report);
        if (i < names.size())
            report(names[i], std::make_exception_ptr(NotJpegName()), false);
        runStart = i + 1;
    }
    return status;
}

}  // namespace notaline::cli
