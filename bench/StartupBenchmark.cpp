// SPDX-License-Identifier: MIT
// Time from process start to the editor window shown, with and without a file
// argument: the program is started afresh for every iteration, and the clock
// stops when its window is mapped on the X display (the window built, the comment
// read and the settings have run by then). Needs an X display; on a machine
// without one:  xvfb-run -a -s "-screen 0 1280x1024x24" notaline-bench-startup
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next top-level window to be mapped; false after 10 s.
bool WaitForMappedWindow(Display* display)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                return true;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    return false;
}

void StartupToWindowShown(benchmark::State& state, bool withFile)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // A settings folder of its own, so no user's settings file takes part.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "notaline-bench-startup";
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);

    std::string program = NOTALINE_PROGRAM;
    std::string sample = NOTALINE_SAMPLE;
    std::vector<char*> argv{program.data()};
    if (withFile)
        argv.push_back(sample.data());
    argv.push_back(nullptr);

    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        const bool shown = WaitForMappedWindow(display);
        const auto end = Clock::now();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!shown) {
            state.SkipWithError("the window was not shown within 10 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(settings);
}

}  // namespace

BENCHMARK_CAPTURE(StartupToWindowShown, no_file, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StartupToWindowShown, sample_jpg, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
