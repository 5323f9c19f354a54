// A reader that opens the photo while saves replace it again and again sees
// the whole old or the whole new file, never a mixture or a part.
#include "PhotoPair.h"

#include "complib/JPEG_Utils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace notaline::test {
namespace {

constexpr int Saves = 40;

std::string ReadWhileSaving(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(ConcurrentReaders, SeeTheWholeOldOrTheWholeNewFile)
{
    TempDir dir;
    const std::string path = dir.file("photo.jpg");
    const PhotoPair photo = MakePhotoPair(path, 1200, 900);

    std::atomic<bool> saving = true;
    int reads = 0;
    int torn = 0;
    std::size_t tornSize = 0;
    std::thread reader([&] {
        while (saving) {
            const std::string bytes = ReadWhileSaving(path);
            ++reads;
            if (photo.Which(bytes) == -1 && torn++ == 0)
                tornSize = bytes.size();
        }
    });
    JPEG_Utils store;
    for (int save = 0; save < Saves; ++save)
        store.WriteComment(path, photo.Text[(save + 1) % 2], false);
    saving = false;
    reader.join();

    EXPECT_EQ(torn, 0) << "the first of them had " << tornSize << " bytes";
    std::printf("%d reads during %d saves\n", reads, Saves);
}

}  // namespace
}  // namespace notaline::test
