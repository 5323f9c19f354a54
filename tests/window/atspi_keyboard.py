# SPDX-License-Identifier: MIT
"""The window as a screen reader finds it, worked with keys alone.

Run by xvfb_atspi_keyboard.sh under a session bus, a virtual display and a
window manager: starts notaline without a photo, reads its controls over
AT-SPI, and with the keyboard only opens a photo (Ctrl+O), edits its comment,
saves it (Ctrl+S), edits again and goes on to the next photo (Ctrl+Page Down),
answering the question with Return. At every step the names and descriptions
a screen reader would say must name the photo and its state.
Usage: atspi_keyboard.py NOTALINE PHOTO_FOLDER (holding a.jpg and b.jpg)
"""
import os
import subprocess
import sys
import time

import pyatspi


def fail(message):
    print(f"atspi_keyboard: {message}", file=sys.stderr)
    sys.exit(1)


def nodes(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "Notaline":
            return app
    return None


def await_node(what, test, seconds=20):
    """The first control of the program for which test(node) holds, waited for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        app = application()
        if app is not None:
            try:
                for node in nodes(app):
                    if test(node):
                        return node
            except Exception:  # a control went while the tree was read
                pass
        time.sleep(0.1)
    app = application()
    tree = "\n".join(f"  {n.getRoleName()} {n.name!r} {n.description!r}" for n in nodes(app)) if app else "  none"
    fail(f"no {what}; the program's controls:\n{tree}")


def named(role, name, description=None):
    return lambda node: (node.getRoleName() == role and node.name == name
                         and (description is None or node.description == description))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)
    time.sleep(0.2)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def expect_photo(name, place, edited=False):
    """The controls that name the photo, and its state, as a screen reader says them."""
    state = place + (", comment edited" if edited else "")
    await_node(f"text box named as the comment of {name} ({state})", named("text", f'Comment of "{name}"', state))
    await_node(f"picture of {name}", lambda n: n.name == f'Picture of "{name}"')
    await_node(f"bottom bar telling {state}", named("filler", "Save options", state))


def main():
    notaline, folder = sys.argv[1], sys.argv[2]
    # The accessibility bus a desktop session has running before any program.
    pyatspi.Registry.getDesktop(0)
    program = subprocess.Popen([notaline], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        await_node("text box named as the comment", named("text", "Comment"))
        await_node("named divider", lambda n: n.name == "Divider" and "height" in n.description)
        await_node("Save button", named("push button", "Save"))

        keys("ctrl+o")
        await_node("Open dialog", lambda n: n.getRoleName() == "dialog" and n.name == "Open")
        type_text(os.path.join(folder, "a.jpg"))
        keys("Return")
        expect_photo("a.jpg", "1 of 2")

        type_text("Said by keys")
        expect_photo("a.jpg", "1 of 2", edited=True)
        keys("ctrl+s")
        expect_photo("a.jpg", "1 of 2")

        type_text(" again")
        keys("ctrl+Next")
        await_node("question naming the photo", lambda n: n.getRoleName() == "label" and '"a.jpg"' in n.name)
        for button in ("Save", "Discard", "Cancel"):
            await_node(f"{button} button of the question",
                       lambda n, b=button: n.getRoleName() == "push button" and n.name.replace("&", "") == b)
        keys("Return")
        expect_photo("b.jpg", "2 of 2")

        with open(os.path.join(folder, "a.jpg"), "rb") as photo:
            if b"Said by keys again" not in photo.read():
                fail("the answer Save did not save the comment")
        keys("alt+F4")
        if program.wait(timeout=20) != 0:
            fail(f"exit status {program.returncode}")
    finally:
        if program.poll() is None:
            program.kill()
    print("atspi_keyboard: ok")


main()
