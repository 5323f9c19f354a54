// SPDX-License-Identifier: MIT
// Speed and memory of the picture pane: the first paint (load, decode, draw)
// of a 24-megapixel photo, upright and turned by EXIF orientation 6, against
// djpeg decoding the same file, and of a 400-megapixel picture of one colour,
// which is too large for memory at full size and is decoded reduced; a
// repaint that only scales; and the peak memory of a process that shows each
// picture. Runs on Qt's offscreen platform unless told otherwise.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTest>

#include "support/JpegFixture.h"
#include "support/TempDir.h"
#include "window/PicturePane.h"

extern char** environ;

namespace notaline {
namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    bool photoLike;
    int orientation;  // 0: no EXIF
};

const Picture Photo{"24MP", 6000, 4000, true, 0};
const Picture TurnedPhoto{"24MP-orientation6", 6000, 4000, true, 6};
const Picture Panorama{"400MP-one-colour", 20000, 20000, false, 0};

// Each picture is made once per run, when first needed.
const std::string& PathOf(const Picture& picture)
{
    static const test::TempDir dir;
    static std::map<std::string, std::string> made;
    auto [at, isNew] = made.try_emplace(picture.name, dir.file(std::string(picture.name) + ".jpg"));
    if (isNew) {
        test::WriteBytes(at->second, test::MakeJpeg({.width = picture.width,
                                                     .height = picture.height,
                                                     .sample = {40, 160, 90},
                                                     .photoLike = picture.photoLike,
                                                     .app1 = picture.orientation == 0
                                                                 ? std::string()
                                                                 : test::ExifWithOrientation(picture.orientation)}));
    }
    return at->second;
}

// Shows the pane at its largest size, as the window holds it.
bool Show(PicturePane& pane)
{
    pane.resize(363, 272);
    pane.show();
    return QTest::qWaitForWindowExposed(&pane);
}

// Runs a program to its end and returns its exit status.
int Run(const char* const* argv)
{
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

void FirstPaint(benchmark::State& state, PicturePane* pane, const Picture* picture)
{
    const std::string& path = PathOf(*picture);
    for (auto _ : state) {
        pane->LoadFromFile(path);
        pane->repaint();
    }
    state.counters["megapixels"] = picture->width * picture->height / 1e6;
    state.counters["bitmap_MiB"] =
        static_cast<double>(pane->Picture()->BytesPerLine()) * pane->Picture()->Height() / (1 << 20);
}

double ChildrenCpuMs()
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(children.ru_utime) + ms(children.ru_stime);
}

// djpeg's own CPU time is in the counter cpu_ms: the CPU column only counts
// this process, which merely waits. The 400-megapixel picture is decoded at
// one eighth, as the pane decodes it.
void DjpegToDevNull(benchmark::State& state, const Picture* picture)
{
    const char* scale = picture == &Panorama ? "1/8" : "1/1";
    const char* argv[] = {"/usr/bin/djpeg",         "-scale", scale, "-outfile", "/dev/null",
                          PathOf(*picture).c_str(), nullptr};
    const double before = ChildrenCpuMs();
    for (auto _ : state) {
        if (Run(argv) != 0)
            state.SkipWithError("djpeg failed");
    }
    state.counters["cpu_ms"] = (ChildrenCpuMs() - before) / static_cast<double>(state.iterations());
}

void Repaint(benchmark::State& state, PicturePane* pane)
{
    pane->LoadFromFile(PathOf(Photo));
    pane->repaint();  // the decode, outside the measured loop
    for (auto _ : state)
        pane->repaint();
}

// The peak resident memory of this process in KiB. VmHWM rather than
// getrusage: a process started by posix_spawn inherits its parent's peak in
// ru_maxrss, so a measuring process would report this benchmark's memory.
long PeakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Measured in a fresh process that loads and shows the picture once, so the
// figure holds nothing but what showing it costs (Qt included).
void PeakMemory(benchmark::State& state, const Picture* picture)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string& path = PathOf(*picture);
    const std::string report = path + ".peak";
    const char* argv[] = {self.c_str(), "--show-once", path.c_str(), report.c_str(), nullptr};
    for (auto _ : state) {
        if (Run(argv) != 0)
            state.SkipWithError("the measuring process failed");
    }
    long peakKiB = -1;
    long bitmapBytes = -1;
    std::ifstream(report) >> peakKiB >> bitmapBytes;
    const double fileMiB = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    const double bitmapMiB = static_cast<double>(bitmapBytes) / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
    state.counters["budget_MiB"] = bitmapMiB + fileMiB + 30;
    state.counters["bitmap_MiB"] = bitmapMiB;
    state.counters["file_MiB"] = fileMiB;
}

void RegisterBenchmarks(PicturePane* pane)
{
    for (const Picture* picture : {&Photo, &TurnedPhoto, &Panorama}) {
        benchmark::RegisterBenchmark((std::string("FirstPaint/") + picture->name).c_str(), FirstPaint, pane, picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3);
    }
    for (const Picture* picture : {&Photo, &Panorama}) {
        benchmark::RegisterBenchmark((std::string("DjpegToDevNull/") + picture->name).c_str(), DjpegToDevNull, picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(3);
    }
    benchmark::RegisterBenchmark("Repaint", Repaint, pane)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const Picture* picture : {&Photo, &TurnedPhoto, &Panorama}) {
        benchmark::RegisterBenchmark((std::string("PeakMemory/") + picture->name).c_str(), PeakMemory, picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

// The measuring process of PeakMemory: shows the picture once and writes its
// peak memory and the size of its bitmap to the report file.
int ShowOnce(PicturePane& pane, const char* path, const char* report)
{
    pane.LoadFromFile(path);
    pane.repaint();
    if (!pane.Picture()->Decoded() || pane.Picture()->Pixels() == nullptr)
        return 1;
    const std::size_t bitmapBytes = pane.Picture()->BytesPerLine() * static_cast<std::size_t>(pane.Picture()->Height());
    std::ofstream(report) << PeakResidentKiB() << ' ' << bitmapBytes << '\n';
    return 0;
}

}  // namespace
}  // namespace notaline

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    notaline::PicturePane pane;
    if (!notaline::Show(pane))
        return 1;
    if (argc == 4 && std::string(argv[1]) == "--show-once")
        return notaline::ShowOnce(pane, argv[2], argv[3]);
    notaline::RegisterBenchmarks(&pane);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
