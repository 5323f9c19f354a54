// SPDX-License-Identifier: MIT
// Stepping through a folder of 24-megapixel photos with Ctrl+Page Down in
// the editor window: the time from the key to the next picture painted
// (median and 90th percentile of the steps), and the processor time each
// photo costs, the decodes on the background thread included. Steps are
// taken the way a user moves on: after a pause on the photo before (Paused),
// and with the key held, so that each follows the last at once (AtOnce).
// Beside them, for comparison, what each photo cost before: one decode at
// full size (FullSizeDecode, its CPU column). Runs on Qt's offscreen
// platform unless told otherwise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "core/JpegPicture.h"
#include "support/JpegFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "window/EditorWindow.h"
#include "window/PicturePane.h"

namespace notaline {
namespace {

constexpr int PhotoCount = 8;

// The folder, made once per run: photos alike in size and content, each its
// own file.
const std::vector<std::string>& Photos()
{
    static const test::TempDir dir;
    static std::vector<std::string> photos;
    if (photos.empty()) {
        const std::string bytes =
            test::MakeJpeg({.width = 6000, .height = 4000, .sample = {40, 160, 90}, .photoLike = true});
        for (int i = 1; i <= PhotoCount; ++i) {
            photos.push_back(dir.file("IMG_" + std::to_string(i) + ".jpg"));
            test::WriteBytes(photos.back(), bytes);
        }
    }
    return photos;
}

double ProcessCpuMs()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(self.ru_utime) + ms(self.ru_stime);
}

// One step: the key, then the pane painted as the event loop would.
double StepMs(EditorWindow& window)
{
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(window.CommentBox, Qt::Key_PageDown, Qt::ControlModifier);
    window.Picture->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Back at the first photo, its neighbour decoded, untimed.
void Rewind(EditorWindow& window, int pauseMs)
{
    window.OpenDroppedFile(Photos().front());
    window.Picture->repaint();
    QTest::qWait(pauseMs);
}

// Walks the folder from the first photo to the last, again and again. The
// first photo's own decode is not counted: it is the one decode a step
// cannot have ahead.
void Steps(benchmark::State& state, EditorWindow* window, int pauseMs)
{
    std::vector<double> stepsMs;
    double cpuMs = 0;
    for (auto _ : state) {
        Rewind(*window, pauseMs);
        const double cpuBefore = ProcessCpuMs();
        double walkMs = 0;
        for (int i = 1; i < PhotoCount; ++i) {
            stepsMs.push_back(StepMs(*window));
            walkMs += stepsMs.back();
            QTest::qWait(pauseMs);
        }
        cpuMs += ProcessCpuMs() - cpuBefore;
        state.SetIterationTime(walkMs / 1e3);
    }
    std::sort(stepsMs.begin(), stepsMs.end());
    state.counters["median_step_ms"] = stepsMs[stepsMs.size() / 2];
    state.counters["p90_step_ms"] = stepsMs[stepsMs.size() * 9 / 10];
    state.counters["cpu_ms_per_photo"] = cpuMs / static_cast<double>(stepsMs.size());
}

// What a photo cost before: the one decode of the whole picture at full
// size, on the window's thread, that every opening made.
void FullSizeDecode(benchmark::State& state)
{
    for (auto _ : state) {
        JpegPicture picture = JpegPicture::Load(Photos()[1]);
        picture.Decode({picture.FullWidth(), picture.FullHeight()});
        benchmark::DoNotOptimize(picture.Pixels());
    }
}

}  // namespace
}  // namespace notaline

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const notaline::test::TempDir config;
    const notaline::test::ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().string()};
    QApplication app(argc, argv);
    const auto print = [](QWidget*, const QString& text) { (void)std::fprintf(stderr, "%s\n", qPrintable(text)); };
    notaline::EditorWindow window({notaline::Photos().front()},
                                  {.ShowError = print,
                                   .ShowReport = print,
                                   .CtrlKeyHeld = [] { return false; },
                                   .AvailableArea = [] { return QRect(0, 0, 1280, 1024); }});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    benchmark::RegisterBenchmark("CtrlPageDown/Paused", notaline::Steps, &window, 300)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("CtrlPageDown/AtOnce", notaline::Steps, &window, 0)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("FullSizeDecode", notaline::FullSizeDecode)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
