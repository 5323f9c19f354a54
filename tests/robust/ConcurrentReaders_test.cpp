// SPDX-License-Identifier: MIT
// A reader that opens the photo while saves replace it again and again sees
// the whole old or the whole new file, never a mixture or a part.
#include "PhotoPair.h"

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "save/SavePhotos.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace notaline::test {
namespace {

// At least this many saves, and more until the reader has opened the file
// this often, however slow the machine makes either side.
constexpr int MinSaves = 40;
constexpr int MinReads = 200;
constexpr int MaxSaves = 4000;

TEST(ConcurrentReaders, SeeTheWholeOldOrTheWholeNewFile)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    const PhotoPair photo = MakePhotoPair(path, 1200, 900);

    std::atomic<bool> saving = true;
    std::atomic<int> reads = 0;
    int torn = 0;
    std::size_t tornSize = 0;
    std::thread reader([&] {
        while (saving) {
            const std::string bytes = ReadBytes(path);
            ++reads;
            if (photo.Which(bytes) == -1 && torn++ == 0)
                tornSize = bytes.size();
        }
    });
    int saves = 0;
    while (saves < MinSaves || (reads < MinReads && saves < MaxSaves))
        SavePhoto(path, photo.Text[++saves % 2], {});
    saving = false;
    reader.join();

    EXPECT_EQ(torn, 0) << "the first of them had " << tornSize << " bytes";
    std::printf("%d reads during %d saves\n", reads.load(), saves);
}

}  // namespace
}  // namespace notaline::test
