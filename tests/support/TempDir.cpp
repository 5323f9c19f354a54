// SPDX-License-Identifier: MIT
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace notaline::test {

// Gives a test a scratch folder and the whole-file helpers that go with it. The constructor
// creates the folder on disk and keeps its path, which file() and write() extend and the
// destructor removes. The free functions keep no state: WriteBytes and ReadBytes move whole files
// and throw on failure, so a fixture is never silently cut short, while Hex turns readable text
// into the bytes to be written.
TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "notaline-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a buffer it may change.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;  // a leftover folder in /tmp must not fail a test
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const
{
    return (path_ / name).string();
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::filesystem::path path = path_ / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
    return path.string();
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream's destructor would swallow a failed write, so the flush comes while it can still be
    // reported.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// Read in large blocks: the robustness tests read photos of megabytes
// hundreds of times, also under the sanitizers.
std::string ReadBytes(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    std::string bytes;
    char buffer[1 << 16];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(count));
    ::close(fd);
    if (count < 0)
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Hex(std::string_view pairs)
{
    std::string bytes;
    std::string digits;
    // Spaces are skipped wherever they stand: "FF D8" gathers "FF", gives byte 255, then "D8",
    // 216.
    for (char c : pairs) {
        if (c == ' ')
            continue;
        digits += c;
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    if (!digits.empty())
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

}  // namespace notaline::test
