// SPDX-License-Identifier: MIT
// Reading and rewriting the comment of a 24-megapixel photo (about 9 MB, with
// EXIF, an embedded thumbnail and XMP ahead of the picture data) and of a
// 100 KB file. The store never decodes the picture, so the files carry the
// segments a camera writes and random entropy-coded data of the right size.

#include "formats/CommentRead.h"
#include "formats/JpegName.h"
#include "save/SavePhotos.h"
#include "support/CommentSegment.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using notaline::test::CommentSegment;
using notaline::test::Segment;

// Random bytes as scan data: every FF is followed by a stuffed 00, so no
// marker appears before the end of the image.
std::string EntropyData(std::size_t size, std::mt19937& random)
{
    std::string bytes;
    bytes.reserve(size + size / 128);
    std::uniform_int_distribution<int> byte(0, 255);
    while (bytes.size() < size) {
        bytes += static_cast<char>(byte(random));
        if (bytes.back() == '\xff')
            bytes += '\0';
    }
    return bytes;
}

std::string FrameHeader(unsigned width, unsigned height)
{
    std::string sof{8,
                    static_cast<char>(height >> 8),
                    static_cast<char>(height & 0xff),
                    static_cast<char>(width >> 8),
                    static_cast<char>(width & 0xff),
                    3};
    for (char component = 1; component <= 3; ++component)
        sof += std::string{component, component == 1 ? '\x22' : '\x11', component == 1 ? '\0' : '\1'};
    return Segment(0xc0, sof);
}

// The segments ahead of the picture data and the data itself.
std::string Photo(unsigned width, unsigned height, std::size_t scanSize, bool cameraMetadata, std::mt19937& random)
{
    std::string file = "\xff\xd8";
    if (cameraMetadata) {
        // EXIF with a small embedded thumbnail: a JPEG of its own, whose
        // bytes the chain walk must step over.
        const std::string thumbnail = "\xff\xd8" + FrameHeader(160, 120) + EntropyData(8000, random) + "\xff\xd9";
        file += Segment(0xe1, std::string("Exif\0\0MM\0\x2a\0\0\0\x08", 14) + std::string(600, '\0') + thumbnail);
        file += Segment(0xe1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                                  + std::string(4000, ' ') + "</x:xmpmeta>");
    }
    file += CommentSegment("A comment from the camera");
    file += Segment(0xdb, std::string(1 + 64, '\x10'));
    file += FrameHeader(width, height);
    file += Segment(0xc4, std::string(1 + 16 + 12, '\x01'));
    file += Segment(0xda, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10));
    file += EntropyData(scanSize, random);
    return file + "\xff\xd9";
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

struct Files {
    fs::path folder;
    std::string large;
    std::string small;
};

Files* files = nullptr;

const std::string& FileOfSize(const benchmark::State& state)
{
    return state.range(0) == 0 ? files->large : files->small;
}

void LabelWithSize(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "24 MP, 9 MB, EXIF+thumbnail+XMP" : "100 KB");
}

void ReadComment(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(notaline::ReadCommentPayload(FileOfSize(state)));
    LabelWithSize(state);
}

// Each rewrite is durable: the new content is flushed before it replaces the file.
void SaveComment(benchmark::State& state)
{
    const std::string comments[] = {"First comment", "The second, longer comment"};
    std::size_t turn = 0;
    for (auto _ : state)
        notaline::SavePhoto(FileOfSize(state), comments[turn++ % 2], {});
    LabelWithSize(state);
    // The whole file is read and written again.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(fs::file_size(FileOfSize(state))));
}

BENCHMARK(ReadComment)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::string pattern = (fs::temp_directory_path() / "notaline-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    Files made{pattern, pattern + "/large.jpg", pattern + "/small.jpg"};
    std::mt19937 random(24);
    WriteFile(made.large, Photo(6000, 4000, 9'000'000, true, random));
    WriteFile(made.small, Photo(640, 480, 100'000, false, random));
    files = &made;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(made.folder);
    return 0;
}
