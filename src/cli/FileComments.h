// SPDX-License-Identifier: MIT
#pragma once

#include "comment/CommentStore.h"

#include "cli/Commands.h"

#include <functional>
#include <string>
#include <string_view>

namespace notaline::cli {

// The comment segments of a file the command line works on. The name test
// comes first, so that a refused name is not even opened; it and a file
// that does not begin with FF D8 are errors. A damaged file is read all the
// same, with a warning on standard error.
CommentSegments ReadFileComments(const FileInFolder& file);

// The message of a file that failed, as the user should read it: a folder
// named without -r is said to be one, whatever its read or save said.
std::string ExplainFailure(const FileSelection& files, const std::string& path, const std::string& message);

// Raises "File is not a JPEG" for a name that fails the name test.
void RequireJpegFileName(const std::string& file);

// Whether a save of `payload` in place of the comment segments `replaced`
// would change a file that holds `segments`: a file whose comment already
// is the payload is left alone.
bool WouldChange(const CommentSegments& segments, std::string_view payload, CommentsReplaced replaced);

// Hands the comment segments of each file of the selection, in walk order,
// to `read`, then calls `finish`. A file or a folder that fails is reported
// in its place (what `read` wrote before it goes out first); the others are
// still read. An error writing standard output ends the work (OutputError).
// Answers the exit status.
using FileRead = std::function<void(const std::string& path, const CommentSegments& segments)>;
int ReadEachFile(const FileSelection& files, const FileRead& read, const std::function<void()>& finish);

// "would set PATH" or "would remove the comment of PATH" on standard output:
// what a save of `payload` would do, said without doing it.
void ReportWouldChange(const std::string& path, std::string_view payload);

}  // namespace notaline::cli
