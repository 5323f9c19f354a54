// SPDX-License-Identifier: MIT
#include "platform/CopyRange.h"

#include "platform/FileDescriptor.h"
#include "support/ErrorMessage.h"
#include "support/SystemCallRefusal.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace notaline {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

// Exercises copying a byte range from one open file to the current end of another, by the kernel's
// own copy and by the buffered one that takes over when the kernel refuses. The target is emptied
// each time it is opened here, and later writes and copies through the same descriptor follow one
// another. System call refusals force the buffered path, and the result is read back from disk and
// compared. Errors are told apart by side: a source that ends early is a read error, a target that
// cannot take the bytes a write error.
FileDescriptor OpenForAppending(const std::string& path)
{
    return FileDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
}

TEST(CopyRange, CopiesRangesOfAnOpenFileAndRefusesASourceThatEndsEarly)
{
    TempDir dir;
    const std::string target = dir.file("target");
    // In the same folder the kernel copies by itself; from another file
    // system the bytes go through a buffer.
    const std::pair<const char*, fs::path> sources[] = {
        {"same folder", dir.path()},
        {"another file system", "/dev/shm"},
    };
    for (const auto& [where, folder] : sources) {
        SCOPED_TRACE(where);
        if (!fs::is_directory(folder))
            continue;
        // The process id keeps test runs going on at the same time apart, since /dev/shm is shared
        // by them.
        const fs::path source = folder / ("notaline-source-" + std::to_string(getpid()));
        WriteBytes(source, "0123456789");
        const FileDescriptor fd(open(source.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.valid());
        {
            const FileDescriptor out = OpenForAppending(target);
            out.WriteAll("<");
            // Bytes 2 to 6 are "23456" and byte 9 is "9", the last one, so a range that ends
            // exactly at the end of the source is still whole.
            CopyRange(fd, 2, 5, out);
            CopyRange(fd, 9, 1, out);
            out.WriteAll(">");
        }
        EXPECT_EQ(ReadBytes(target), "<234569>");
        // The source holds 10 bytes, fewer than the size it was taken for.
        const FileDescriptor out = OpenForAppending(target);
        // Only 2 bytes are left from offset 8, one short of the 3 asked for.
        EXPECT_EQ(test::ErrorMessage([&] { CopyRange(fd, 8, 3, out); }), "Stream read error");
        // In the second round the source lies outside the temporary folder, which therefore does
        // not take it along.
        fs::remove(source);
    }
}

TEST(CopyRange, CopiesThroughABufferWhereTheKernelRefusesToCopy)
{
    if (const char* reason = test::WhyCallsCannotBeRefused())
        GTEST_SKIP() << reason;
    TempDir dir;
    const std::string target = dir.file("target");
    const std::string source = dir.file("source");
    std::string content(300000, '\0');  // several blocks of the buffered copy
    // The pattern repeats every 251 bytes, which no power-of-two block size is a multiple of, so a
    // block taken from the wrong offset shows up.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    WriteBytes(source, content);
    const FileDescriptor fd(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());

    for (const int refusal : {EXDEV, EINVAL, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(refusal);
        // Starting at 1 checks that the buffered copy keeps to the offset too.
        test::RunWithRefusal({SYS_copy_file_range, refusal, std::nullopt},
                             [&] { CopyRange(fd, 1, content.size() - 1, OpenForAppending(target)); });
        // A plain truth check keeps a failure from printing 300000 bytes.
        EXPECT_TRUE(ReadBytes(target) == content.substr(1));
    }
    // Any other refusal is the target's failure to take the bytes.
    EXPECT_EQ(test::ErrorMessage([&] {
                  test::RunWithRefusal({SYS_copy_file_range, ENOSPC, std::nullopt},
                                       [&] { CopyRange(fd, 0, content.size(), OpenForAppending(target)); });
              }),
              "Stream write error");
}

}  // namespace
}  // namespace notaline
