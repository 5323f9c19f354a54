#pragma once

#include <string>
#include <system_error>

namespace notaline {

// Copies `source` to a new file `target` with the source's content, mode and
// modification time. An existing target is never overwritten: the copy then
// fails and leaves it alone. Answers the failure, if any.
std::error_code CopyFile(const std::string& source, const std::string& target);

}  // namespace notaline
