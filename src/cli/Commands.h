#pragma once

#include "core/SaveComment.h"

#include <string>
#include <string_view>
#include <vector>

namespace notaline::cli {

// `get`: the file's comment payload on standard output; with `decode`, in
// the locale's character set by the window's rule (UTF-8 when it is valid,
// else the legacy code page). Answers the exit status.
int GetComment(const std::string& file, bool decode);

// `set` and `remove`: each file gets the payload as its comment through the
// save sequence; a file that fails is reported and the others are still
// done. Answers the exit status.
int SetComments(const std::vector<std::string>& files, std::string_view payload, const SaveOptions& options);

// "notaline-cli: WHAT: MESSAGE" on standard error.
void ReportFailure(const std::string& what, const std::string& message);

}  // namespace notaline::cli
