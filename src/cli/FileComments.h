// SPDX-License-Identifier: MIT
#pragma once

#include "formats/CommentRead.h"
#include "formats/JpegName.h"

#include "cli/Commands.h"
#include "save/SavePhotos.h"

#include <functional>
#include <string>
#include <string_view>

namespace notaline::cli {

// What a save would do to a file.
enum class SaveEffect {
    None,     // the file already holds the comment and the mode asked: no rewrite
    Comment,  // its comment changes (and its mode, when asked)
    Mode,     // only its read-only state changes
};

// The comment segments of a file the command line works on, read as the
// save reads it: a file that does not begin with FF D8 FF, or that cannot
// be read, is an error. No name test: the content decides, so that a JPEG
// named by hand under another name (a backup) is read too. A damaged file
// is read all the same, with a warning on standard error.
CommentSegments ReadFileComments(const FileInFolder& file);
// The same of a photo open already; `path` names it.
CommentSegments ReadFileComments(const OpenPhoto& photo, const std::string& path);

// What a save of `payload` in place of the comment segments `replaced`,
// with `options`, would do to the file that holds `segments`. A file whose
// comment already is the payload, and whose read-only state is as asked, is
// left alone.
SaveEffect EffectOfSave(const FileInFolder& file, const CommentSegments& segments, std::string_view payload,
                        CommentsReplaced replaced, const SaveOptions& options);

// Why a command on the comment refuses a photo of a format that keeps
// none, and what to use `instead`.
std::string NoCommentMessage(PhotoFormat format, std::string_view instead);

// Whether the save's options change the file's read-only state.
bool ModeChanges(const FileInFolder& file, const SaveOptions& options);

// The message of a path the user named that failed, as the user should
// read it: a folder named without -r is said to be one, whatever its read
// or save said.
std::string ExplainFailure(const std::string& path, const std::string& message);

// Hands each file of the selection, in walk order, open, with its comment
// segments, to `read`, then calls `finish`. A file or a folder that fails is reported
// in its place (what `read` wrote before it goes out first); the others are
// still read. An error writing standard output ends the work (OutputError).
// Answers the exit status.
using FileRead = std::function<void(const FileInFolder& file, const OpenPhoto& photo, const CommentSegments& segments)>;
int ReadEachFile(const FileSelection& files, const FileRead& read, const std::function<void()>& finish);

}  // namespace notaline::cli
