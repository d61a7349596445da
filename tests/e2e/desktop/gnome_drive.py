#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives a headless GNOME Shell over its session bus, one command a line from a FIFO:

    move X Y        the pointer to X,Y (moved relative to where it was: the remote desktop
                    interface has absolute moves only for a screen cast stream)
    down B | up B | click B     B = 1 (left), 2 (middle) or 3 (right)
    key KEYSYM      press and release, e.g. key 0xff0d (Return)
    keydown KEYSYM | keyup KEYSYM   a modifier held around other keys
    shot PATH       a picture of the whole screen
    windows PATH    the shell's windows as JSON

It answers "ok <command>" (or "error <command>: why") on stdout for each line. One remote
desktop session is kept for the whole run: each session puts an indicator into the top
bar, which moves the tray icons.

    gnome_drive.py FIFO HEIGHT
"""
import json
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}


def main():
    fifo, height = sys.argv[1], float(sys.argv[2])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(dest, path, iface, method, args=None, reply=None):
        return bus.call_sync(
            dest,
            path,
            iface,
            method,
            args,
            GLib.VariantType(reply) if reply else None,
            Gio.DBusCallFlags.NONE,
            10000,
            None,
        )

    # The shell answers screenshots only to the screenshot tool's bus name, and window lists
    # only to a portal's.
    for name in ("org.gnome.Screenshot", "org.freedesktop.impl.portal.desktop.gnome"):
        call(
            "org.freedesktop.DBus",
            "/org/freedesktop/DBus",
            "org.freedesktop.DBus",
            "RequestName",
            GLib.Variant("(su)", (name, 4)),
        )
    session = call(
        "org.gnome.Mutter.RemoteDesktop",
        "/org/gnome/Mutter/RemoteDesktop",
        "org.gnome.Mutter.RemoteDesktop",
        "CreateSession",
        None,
        "(o)",
    ).unpack()[0]

    def remote(method, sig, args):
        call(
            "org.gnome.Mutter.RemoteDesktop",
            session,
            "org.gnome.Mutter.RemoteDesktop.Session",
            method,
            GLib.Variant(sig, args),
        )

    call("org.gnome.Mutter.RemoteDesktop", session, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
    # Into the bottom-left corner, away from the hot corner at the top left.
    remote("NotifyPointerMotionRelative", "(dd)", (-10000.0, 10000.0))
    pos = [0.0, height - 1]
    print("ready", flush=True)

    while True:
        with open(fifo) as commands:
            for line in commands:
                words = line.split()
                try:
                    if words[0] == "move":
                        x, y = float(words[1]), float(words[2])
                        remote("NotifyPointerMotionRelative", "(dd)", (x - pos[0], y - pos[1]))
                        pos = [x, y]
                        # A fixed time: the call answers before the shell has moved the pointer, and
                        # nothing tells when it has; a click that came sooner would land where it was.
                        time.sleep(0.15)
                    elif words[0] in ("down", "up"):
                        remote("NotifyPointerButton", "(ib)", (BUTTONS[int(words[1])], words[0] == "down"))
                    elif words[0] == "click":
                        for pressed in (True, False):
                            remote("NotifyPointerButton", "(ib)", (BUTTONS[int(words[1])], pressed))
                            time.sleep(0.06)  # a fixed time: a button held as a person holds one
                    elif words[0] in ("keydown", "keyup"):
                        remote("NotifyKeyboardKeysym", "(ub)", (int(words[1], 0), words[0] == "keydown"))
                        time.sleep(0.04)  # a fixed time: a modifier pressed a moment before its key, as a person does
                    elif words[0] == "key":
                        for pressed in (True, False):
                            remote("NotifyKeyboardKeysym", "(ub)", (int(words[1], 0), pressed))
                            time.sleep(0.04)  # a fixed time: a key held as a person holds one
                    elif words[0] == "shot":
                        call(
                            "org.gnome.Shell.Screenshot",
                            "/org/gnome/Shell/Screenshot",
                            "org.gnome.Shell.Screenshot",
                            "Screenshot",
                            GLib.Variant("(bbs)", (False, False, words[1])),
                            "(bs)",
                        )
                    elif words[0] == "windows":
                        found = call(
                            "org.gnome.Shell",
                            "/org/gnome/Shell/Introspect",
                            "org.gnome.Shell.Introspect",
                            "GetWindows",
                            None,
                            "(a{ta{sv}})",
                        ).unpack()[0]
                        with open(words[1], "w") as out:
                            json.dump({str(k): v for k, v in found.items()}, out)
                    else:
                        raise ValueError("unknown command")
                    print("ok", line.strip(), flush=True)
                except (GLib.Error, ValueError, IndexError) as error:
                    print("error", line.strip() + ":", error, flush=True)


if __name__ == "__main__":
    main()
