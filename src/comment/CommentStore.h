// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FolderHandle.h"
#include "platform/StagedReplacement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace notaline {

// The moment a file was last changed, at full precision. It stands in for the
// creation time: Linux cannot set a file's birth time, and the date a user sees
// in a file manager is the modification time.
using FileTime = std::filesystem::file_time_type;

// The list that ReadComment fills: in the window, the text box's 8-bit line view.
class CommentLines {
public:
    virtual ~CommentLines() = default;
    virtual void Clear() = 0;
    // Replaces every line with the lines parsed from the comment payload.
    virtual void LoadFromPayload(std::string_view payload) = 0;
};

// The largest payload a comment segment's length field can describe.
inline constexpr std::size_t MaxCommentPayload = 65533;

// The name test: true when the name's extension is one a JPEG goes by,
// ".jpg", ".jpeg", ".jpe" or ".jfif", in any letter case.
bool IsJpegFileName(std::string_view name);

// Raises the comment store's error for a name that fails the name test, of
// the assertion-failure kind: "File is not a JPEG (FILE, line N)", naming
// the source file and line of the check.
void RequireJpegFileName(const std::string& fileName);

// Raises "Comment too long: ..." for a payload over MaxCommentPayload bytes.
void RequireCommentFits(std::string_view payload);

// The modification time in a file's status.
FileTime ModificationTimeOf(const struct stat& status);

// Which comment segments a rewrite takes out of the file.
enum class CommentsReplaced {
    First,  // the first on the segment chain; further ones stay as they are
    Every,  // all of them, so that no comment the user did not see is left behind
};

// A change a rewrite makes besides the comment's: the old bytes [Begin, End)
// give way to `Inserted`; an empty range inserts at Begin, empty bytes remove.
struct SegmentEdit {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
    std::string Inserted;
};

// Plans the edits a rewrite makes besides the comment's from the photo's own
// bytes, read through the descriptor the rewrite copies from, of `size`
// bytes: the caption segments (core/CaptionFile.h). Their ranges lie after
// the start-of-image marker and apart from the comment segments. It raises
// where they cannot be made, before anything is written.
using MoreEdits = std::function<std::vector<SegmentEdit>(const FileDescriptor& photo, std::uint64_t size)>;

// What a read saw of damage to a file, which still has its comment read and
// may still be saved: a save keeps every other byte as it is.
enum class JpegDamage {
    None,
    SegmentsEndEarly,  // the segment chain breaks off before the picture data
    NoEndMarker,       // no end-of-image marker near the end: the file may be cut short
};

// The comment segments on a file's segment chain.
struct CommentSegments {
    std::optional<std::string> First;  // the first one's payload; none when the file has no comment
    std::size_t Further = 0;           // how many more follow it
    JpegDamage Damage = JpegDamage::None;
};

// The comment store. It keeps, between calls, only the time captured by the
// last read, which a rewrite with keep-date puts on the new file before it is
// flushed, so the date reaches the disk together with the content.
class CommentStore {
public:
    FileTime LastReadModificationTime{};

    // The comment's payload bytes; empty when the file has no comment. Like
    // ReadComment, it captures the file's time first.
    std::string ReadCommentPayload(const std::string& fileName);
    // Captures the file's time, opens it, clears the list and loads it with
    // the comment's payload (nothing when there is none). Errors: the name
    // failure, "Cannot open file ..." (the list untouched), "Stream read
    // error" when the payload runs past the end (the list left empty).
    void ReadComment(const std::string& fileName, CommentLines& lines);
    // Writes the file's new content beside it, with every byte of `text` as
    // its comment directly after the first two bytes; an empty text removes
    // the comment. Everything that can fail is checked before anything is
    // written: the name failure, a text over MaxCommentPayload bytes, a file
    // that cannot be read, is shorter than 2 bytes, does not begin with
    // FF D8 FF or whose comment runs past its end. The file is still untouched
    // until the staged replacement is committed (core's SaveComment does).
    // Only the segments up to the old comment are read into memory; the rest
    // of the file is copied from the same open file whose segments were
    // checked.
    // `folders` holds the folders open for the group of saves this
    // one belongs to. With CommentsReplaced::Every, every comment segment on
    // the chain is taken out, not only the first.
    // `more` adds its edits to the rewrite.
    static StagedReplacement StageComment(const FileInFolder& fileName, std::string_view text, GroupFolders& folders,
                                          CommentsReplaced replaced = CommentsReplaced::First,
                                          const MoreEdits& more = {});
    // Every check of StageComment, and the making of the new file beside
    // the file with the old one's owner and attributes, which meets the
    // folder's and the file's permissions as a save would; the new file is
    // dropped before anything is written into it. Raises what StageComment
    // would raise at those steps.
    static void CheckRewrite(const FileInFolder& fileName, std::string_view text,
                             CommentsReplaced replaced = CommentsReplaced::First, const MoreEdits& more = {});
    // Every comment segment of the file, read without capturing its time,
    // and what the read saw of damage. No name test: the content decides,
    // so that a JPEG under another name (a backup) can be read. Unlike the
    // other reads, a file that does not begin with FF D8 FF is an error here
    // ("File is not a JPEG: ..."), as it is for a rewrite: a command line
    // that lists comments must not show such a file as one without a
    // comment; so is a comment segment that runs past the end of the file
    // ("Corrupted JPEG image: ..."). Other errors as ReadComment.
    static CommentSegments ReadCommentSegments(const FileInFolder& fileName);
};

}  // namespace notaline
