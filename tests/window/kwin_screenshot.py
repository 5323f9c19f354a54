#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes a screenshot of KWin's screen through its own D-Bus interface
(org.kde.KWin.ScreenShot2), which writes the raw pixels into a pipe it is
handed, and saves it as a PPM picture. KWin must run with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1: it lets only programs of its own
desktop entries take screenshots otherwise.
Usage: kwin_screenshot.py OUT.ppm"""

import os
import sys
import threading

import dbus

# QImage formats KWin answers with: ARGB32, ARGB32 premultiplied, RGB32;
# each pixel is 4 bytes B, G, R, A in memory.
BGRA_FORMATS = {4, 5, 6}


def main():
    read_end, write_end = os.pipe()
    chunks = []
    reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: os.read(read_end, 1 << 20), b"")))
    reader.start()
    shot = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    info = shot.CaptureActiveScreen({"native-resolution": True}, dbus.types.UnixFd(write_end),
                                    dbus_interface="org.kde.KWin.ScreenShot2")
    os.close(write_end)
    reader.join()
    data = b"".join(chunks)
    width, height, stride, image_format = (int(info[key]) for key in ("width", "height", "stride", "format"))
    if image_format not in BGRA_FORMATS:
        sys.exit(f"kwin_screenshot: unknown image format {image_format}")
    with open(sys.argv[1], "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height))
        for y in range(height):
            row = data[y * stride:y * stride + 4 * width]
            pixels = bytearray(3 * width)
            pixels[0::3] = row[2::4]
            pixels[1::3] = row[1::4]
            pixels[2::3] = row[0::4]
            out.write(pixels)


main()
