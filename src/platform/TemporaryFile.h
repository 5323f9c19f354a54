// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// A file of this user's own in the temporary folder ($TMPDIR, else /tmp),
// made anew under a name no other file has (mode 0600), for another program
// to work on: an editor. It is removed when the object goes.
class TemporaryFile {
public:
    // `suffix` ends the name (".txt", so that editors know the file's kind).
    // Raises "Cannot create file ..." with the system's reason.
    TemporaryFile(std::string_view prefix, std::string_view suffix);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }

    // Replaces the file's content; raises as a save's write does.
    void Write(std::string_view bytes) const;
    // The content under the name now: an editor may have put a new file in
    // its place. Raises "Cannot open file ..." or a read error.
    std::string Read() const;

private:
    std::string path_;
};

}  // namespace notaline
