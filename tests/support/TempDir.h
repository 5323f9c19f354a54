// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace notaline::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full path of a name inside the folder.
    std::string file(std::string_view name) const;
    // Writes `bytes` to the file of that name inside the folder, making the
    // folders on its way, and gives the file's full path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Whole-file helpers that fail the calling test loudly instead of returning
// half a result.
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

// The names in a folder, sorted: what a test expects to find beside a file.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// Bytes written as hex pairs, "FF D8 FF FE", for byte-level fixtures.
std::string Hex(std::string_view pairs);

}  // namespace notaline::test
