// SPDX-License-Identifier: MIT
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace notaline::fuzz {

namespace fs = std::filesystem;

namespace {

// Gives each fuzzing process a scratch folder named after its process id, so parallel processes
// stay apart. The first request for the folder's path creates it, and the file helpers build on
// that path. A normal exit removes it, while a failure aborts, which skips exit handlers and
// leaves the files in place.
fs::path MakeScratchFolder()
{
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("notaline-fuzz-" + std::to_string(::getpid()));
    std::error_code error;
    // A killed process may have left a folder under a reused id; create_directory returns false
    // for an existing one, which would end in Fail.
    fs::remove_all(folder, error);
    if (!fs::create_directory(folder, error))
        Fail("cannot create the scratch folder");
    std::atexit([] {
        std::error_code ignored;  // a leftover folder in /dev/shm is harmless
        fs::remove_all(ScratchFolder(), ignored);
    });
    return folder;
}

}  // namespace

const std::string& ScratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after
    // the destructors of statics made later than it was registered.
    static const std::string* const folder = new std::string(MakeScratchFolder().string());
    return *folder;
}

std::string ScratchFile(std::string_view name)
{
    // The name must be relative: joining an absolute path would discard the folder.
    return (fs::path(ScratchFolder()) / name).string();
}

void WriteFileOrDie(const std::string& path, std::string_view bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    // Checked after close, so a failed open, write or final flush is caught here.
    if (!stream)
        Fail("cannot write the input file");
}

std::string ReadFileOrDie(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        Fail("cannot open a file to read it back");
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad())
        Fail("cannot read a file back");
    return bytes;
}

std::vector<std::string> ScratchNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ScratchFolder()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "\nORACLE FAILED: %s\n", what);
    std::abort();
}

}  // namespace notaline::fuzz
