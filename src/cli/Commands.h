// SPDX-License-Identifier: MIT
#pragma once

// The command line's layer: notaline-cli's commands over the core, each
// given what its options asked, each file's failure told in notaline-cli's
// words (Report.h) without stopping the others.

#include "core/SeenFiles.h"
#include "formats/RawSidecar.h"
#include "save/SavePhotos.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline::cli {

// The table format of `get` and `import`; None is `get`'s plain output.
enum class TableFormat { None, Json, Csv };

// Which files a command works on: its PATHs, folders walked with -r.
struct FileSelection {
    std::vector<std::string> Paths;
    bool Recursive = false;
    // Which photos a walk takes: the JPEG family, or with --captions and
    // --description every format, whose description each keeps.
    WalkedNames Names = WalkedNames::Jpeg;
};

// `get`: the comments of the files on standard output, plain or as a table;
// with `decode`, the plain comments in the locale's character set by the
// window's rule (UTF-8 when it is valid, else the legacy code page), while
// tables keep the bytes. With `captions`, each file's caption fields too
// (captions/CaptionFields.h), by exiftool's names. Answers the exit status.
int GetComments(const FileSelection& files, TableFormat format, bool decode, bool captions);

// What `set` and `remove` do to each file.
struct SetOrRemove {
    std::string Payload;  // the new comment in place of every comment segment; empty removes them
    bool DryRun = false;  // only list the files that would change
    // Where the file's comment is in the legacy code page, the payload goes
    // in it too when it fits (cli/CommentEncoding.h); false when --encoding
    // has chosen, and the payload is stored as it is.
    bool ByLegacyRule = true;
    // The text to write as the description too (UTF-8), with --description.
    std::optional<std::string> Description;
    // How a camera RAW file's new sidecar is named.
    SidecarName Sidecar = SidecarName::Base;
};

// `set` and `remove`: each file gets the change through the save sequence; a
// file that fails is reported and the others are still done. Answers the
// exit status.
int SetOrRemoveComments(const FileSelection& files, const SetOrRemove& change, const SaveOptions& options);

// `set --from-description`: each file's own description (in the Metadata
// Working Group's reading order) becomes its comment, in the code page
// `codePage` or by the legacy rule; a file without one is left as it is and
// counted. Answers the exit status.
int SetFromDescriptions(const FileSelection& files, bool dryRun, const SaveOptions& options,
                        std::optional<int> codePage);

// `edit`: the comment of the file at `path` in the user's editor, as a
// temporary file in the locale's character set (as `get --decode` shows
// it), saved as `set` saves a text when the editor ends well and the text
// changed: in the code page `codePage`, or by the legacy rule where none is
// given. Answers the exit status.
int EditComment(const std::string& path, bool dryRun, const SaveOptions& options, std::optional<int> codePage);

// `import`: every file listed in the table gets the table's comment. The
// table is the file `table`, or standard input for "-"; `format` None takes
// the format from the table's name. The comments go into the files in the
// code page `codePage` (cli/CommentEncoding.h), or by the legacy rule where
// none is given. With `descriptions`, each text goes into the file's
// description fields too, and exiftool's description columns are taken: a
// row's comment gives its comment, its description columns its description,
// and a row with only one of them gives both. Answers the exit status.
int ImportTable(const std::string& table, TableFormat format, bool dryRun, const SaveOptions& options,
                std::optional<int> codePage, bool descriptions);

}  // namespace notaline::cli
