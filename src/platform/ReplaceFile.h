#pragma once

#include <span>
#include <string>
#include <string_view>

namespace notaline {

// How the new content is first put down beside the file.
enum class NewFileKind {
    // An unnamed file (O_TMPFILE) that gets a name only just before the
    // rename, so that even a killed process leaves nothing behind. Where the
    // file system has no unnamed files, a named one is used instead.
    Unnamed,
    // A hidden named file ".NAME.XXXXXX" beside the target from the start.
    Named,
};

// Replaces the content of the existing file at `path` with `pieces`, written
// one after the other, so that at every moment the file is wholly old or
// wholly new. A symbolic link is followed and stays a link; the file it
// points to is replaced. The new file keeps the old one's mode, and its owner
// and group where the system allows. Its content is on disk before it takes
// the old one's place.
//
// On failure the file is untouched, nothing is left beside it, and the error
// carries "Stream write error" when the content could not be written or
// flushed, otherwise "Cannot create file "%s". %s" with the system's reason.
void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces,
                 NewFileKind kind = NewFileKind::Unnamed);

}  // namespace notaline
