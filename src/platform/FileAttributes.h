#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace notaline {

// A file's attribute set on Linux: its permission bits. The file is read-only
// when nobody may write it.
using FileAttr = std::filesystem::perms;

bool IsReadOnly(FileAttr attributes);

// The set with read-only set or cleared and every other bit unchanged. Setting
// it removes every write bit; clearing it gives the owner the write bit back
// (a set that is not read-only stays as it is).
FileAttr WithReadOnly(FileAttr attributes, bool readOnly);

// Reading and writing a file's attribute set, behind an interface so that
// tests can make either fail.
class FileAttributes {
public:
    virtual ~FileAttributes() = default;
    // The file's set; nothing when it cannot be read (the file is missing or
    // unreachable). A symbolic link is followed.
    virtual std::optional<FileAttr> FileGetAttr(const std::string& path) = 0;
    // 0 on success, otherwise the system's error code.
    virtual int FileSetAttr(const std::string& path, FileAttr attributes) = 0;
};

// The real file system's attributes.
FileAttributes& SystemFileAttributes();

}  // namespace notaline
