// SPDX-License-Identifier: MIT
// notaline-bench-picture-on-screen PROGRAM [ARGUMENTS...]: starts the program
// and prints, in milliseconds from its start, when its first window was
// mapped and when the photo's picture was on the screen; then ends it. The
// photo must be mostly red (see bench/first-picture.sh): the picture counts
// as shown once a quarter of the pixels of the row across the middle of the
// window are red, which neither a toolkit's grey nor a viewer's black is.
// Needs an X display (xvfb-run serves, and so does a Wayland compositor's
// Xwayland).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first top-level window mapped; None after 10 s.
Window AwaitMappedWindow(Display* display, Clock::time_point start)
{
    while (MsSince(start) < 10000) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                return event.xmap.window;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 2);
    }
    return None;
}

bool Red(unsigned long pixel)
{
    const unsigned long red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
    return red > 140 && green < 110 && blue < 110;
}

// Whether the row across the middle of the window is a quarter red or more.
// It is read from the window itself: on a display without a compositor that
// is the screen, and under a Wayland compositor's Xwayland, whose screen the
// X11 root does not show, it is what the compositor puts on the screen.
bool PictureShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    const int width = attributes.width;
    XImage* row =
        XGetImage(display, window, 0, attributes.height / 2, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (row == nullptr)
        return false;
    int red = 0;
    for (int column = 0; column < width; ++column)
        red += Red(XGetPixel(row, column, 0)) ? 1 : 0;
    XDestroyImage(row);
    return red * 4 >= width;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: notaline-bench-picture-on-screen PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("notaline-bench-picture-on-screen: needs an X display: run under xvfb-run\n", stderr);
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "notaline-bench-picture-on-screen: cannot start %s\n", argv[1]);
        return 1;
    }
    int status = 1;
    const Window window = AwaitMappedWindow(display, start);
    if (window != None) {
        const double mapped = MsSince(start);
        while (MsSince(start) < 10000) {
            if (PictureShown(display, window)) {
                std::printf("%.1f %.1f\n", mapped, MsSince(start));
                status = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (status != 0)
        std::fprintf(stderr, "notaline-bench-picture-on-screen: %s showed no picture within 10 s\n", argv[1]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
