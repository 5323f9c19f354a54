#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

class FileAttributes;
class JPEG_Utils;

// What a save is asked to do besides storing the comment.
struct SaveOptions {
    bool Backup = false;    // keep a copy of the file as it was, FILE.bak, unless one exists
    bool KeepDate = false;  // put back the time the store captured at its last read
    // The file ends read-only (true) or writable (false); without a value it
    // stays as it was.
    std::optional<bool> ReadOnly;
};

// Stores `payload` as the comment of the file, wrapped in the file's
// attribute handling: the attributes are read and cleared, the backup copy is
// made when asked, the file is rewritten, and in every case, failures
// included, the attributes read at the start are written back with the
// read-only bit as asked. An empty name does nothing. Errors of the rewrite
// reach the caller after the attributes are back.
void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload,
                 const SaveOptions& options);

// The same over the given attribute service.
void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload,
                 const SaveOptions& options, FileAttributes& attributes);

}  // namespace notaline
