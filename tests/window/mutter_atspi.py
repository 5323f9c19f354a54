# SPDX-License-Identifier: MIT
"""The window under mutter (GNOME's compositor), on Wayland itself, read as a
screen reader reads it: which window is active comes from the program over
AT-SPI, as mutter gives the keys; keys and clicks reach mutter through X11
(XTEST), since mutter runs nested in a virtual X display; a screenshot of that
display shows mutter's screen.

Run by mutter_session.sh under a session bus with mutter running: starts
notaline on the red photo a.jpg, edits it, asks to go on to b.jpg, clicks the
blocked editor, and expects the question to stay active; then Escape. Last,
b.jpg is dragged from a Wayland program (drag_source) onto the editor, and
the question's Return saves the edit and opens it.
Usage: mutter_atspi.py NOTALINE DRAG_SOURCE PHOTO_FOLDER X_DISPLAY
"""
import os
import subprocess
import sys
import time

import pyatspi


def fail(message):
    print(f"mutter_session: {message}", file=sys.stderr)
    sys.exit(1)


def windows():
    """The program's windows: (name, active)."""
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None or app.name != "Notaline":
            continue
        for child in range(app.childCount):
            window = app.getChildAtIndex(child)
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                found.append((window.name, window.getState().contains(pyatspi.STATE_ACTIVE)))
    return found


def await_active(name, seconds=20):
    global step
    step += 1
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if (name, True) in windows():
                return
        except Exception:  # a window went while it was read
            pass
        time.sleep(0.1)
    fail(f"the window {name!r} is not active: {windows()} (step {step})")


def x11(*arguments):
    subprocess.run(arguments, check=True, env=dict(os.environ, DISPLAY=x_display))


def point_of(colour_test, what, seconds=10):
    """A point of mutter's screen whose colour passes the test, from a
    screenshot of the X display that mutter draws its screen into."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        shot = subprocess.run(["import", "-display", x_display, "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
        _, size, _, pixels = shot.split(b"\n", 3)
        width, height = (int(v) for v in size.split())
        for y in range(0, height, 8):
            for x in range(0, width, 8):
                red, green, blue = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
                if colour_test(red, green, blue):
                    return x + 40, y + 40
        time.sleep(0.2)
    fail(f"no {what} on the screen")


def red_point():
    return point_of(lambda r, g, b: r > 170 and g < 80 and b < 80, "photo")


def blue_point():
    return point_of(lambda r, g, b: b > 170 and r < 80 and g < 80, "drag source")


step = 0
notaline, drag_source, folder, x_display = sys.argv[1:5]
pyatspi.Registry.getDesktop(0)  # the accessibility bus a session has running
program = subprocess.Popen([notaline, os.path.join(folder, "a.jpg")],
                           env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    await_active("a.jpg")
    editor_at = red_point()
    # The X display has no window manager: its keys go to the window under
    # the pointer, mutter's own, which hands them to its active window.
    x11("xdotool", "mousemove", str(editor_at[0]), str(editor_at[1]))
    x11("xdotool", "type", "--delay", "30", "Kept")
    x11("xdotool", "key", "ctrl+Next")
    await_active("Notaline")
    x11("xdotool", "mousemove", str(editor_at[0]), str(editor_at[1]), "click", "1")
    time.sleep(0.5)
    await_active("Notaline")
    x11("xdotool", "key", "Escape")
    await_active("a.jpg")
    if ("Notaline", False) in windows() or ("Notaline", True) in windows():
        fail(f"Escape did not close the question: {windows()}")

    # A drop from a Wayland program: b.jpg dragged from the drag source onto
    # the editor, whose edit is asked about first (Return saves it).
    source = subprocess.Popen([drag_source, os.path.join(folder, "b.jpg")],
                              env=dict(os.environ, QT_QPA_PLATFORM="wayland"))
    try:
        start = blue_point()
        x11("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for step in range(1, 11):
            x = start[0] + (editor_at[0] - start[0]) * step // 10
            y = start[1] + (editor_at[1] - start[1]) * step // 10
            x11("xdotool", "mousemove", str(x), str(y))
            time.sleep(0.05)
        x11("xdotool", "mouseup", "1")
        await_active("Notaline")
        x11("xdotool", "key", "Return")
        await_active("b.jpg")
    finally:
        source.kill()
        source.wait()
finally:
    program.kill()
    program.wait()
print("mutter_session: ok")
