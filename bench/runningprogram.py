# SPDX-License-Identifier: GPL-3.0-or-later
"""What the running program answers, each against the least that does the same,
in alternating pairs: `vantrel --find` against a freshly started `rofi -dmenu` on
the same captions, each to its window mapped; a key press in either window to the
repaint it causes (seen through the Damage extension, bench/xrepaint.py); and a
later launch that hands over (`vantrel --show`) against bench/socketclient, which
only sends the same request line on the program's socket, each to its end.
"""

import os
import shutil
import statistics
import subprocess
import tempfile
import time

# Typed into either window, one key at a time: a query that narrows the 80 rows
# down to one, so that every key changes what the list shows.
QUERY = "preset 7c"


def keysym(character):
    return "space" if character == " " else character


def rofi_missing():
    """Why rofi cannot be measured against, or None when it can."""
    return None if shutil.which("rofi") else "rofi is not installed"


def pairs(run):
    """The order of one pair: Vantrel first in even runs, the reference first in odd ones."""
    return ("vantrel", "reference") if run % 2 == 0 else ("reference", "vantrel")


def type_query(watcher, window):
    """Each key of the query typed into the window: the ms to each one's repaint."""
    watcher.watch(window)
    times = [watcher.key_to_repaint(keysym(c)) for c in QUERY]
    watcher.unwatch()
    if None in times:
        raise RuntimeError("a key typed into the window drew nothing within a second")
    return times


class QuickOpen:
    """`vantrel --find` to the running program: its quick-open window."""

    def __init__(self, session, vantrel, env, watcher):
        self.session, self.vantrel, self.env, self.watcher = session, vantrel, env, watcher

    def open(self):
        self.watcher.drain()
        begin = time.monotonic()
        later = subprocess.Popen(
            [self.vantrel, "--find"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        shown, window = self.watcher.wait_window(30)
        if later.wait(30) != 0:
            raise RuntimeError("vantrel --find ended %d" % later.returncode)
        return (shown - begin) * 1000.0, window

    def close(self, window):
        self.watcher.key("Escape")
        self.session.wait_for(lambda: not self.watcher.viewable(window), 10, "the quick-open window to go")


class Rofi:
    """A freshly started `rofi -dmenu` on the same captions, to its window mapped."""

    def __init__(self, env, watcher, captions):
        self.env, self.watcher = env, watcher
        self.captions = tempfile.TemporaryFile()
        self.captions.write(("\n".join(captions) + "\n").encode())
        self.errors = tempfile.TemporaryFile()
        self.process = None

    def open(self):
        self.captions.seek(0)
        self.errors.seek(0)
        self.errors.truncate()
        self.watcher.drain()
        begin = time.monotonic()
        self.process = subprocess.Popen(
            ["rofi", "-dmenu"], env=self.env, stdin=self.captions, stdout=subprocess.DEVNULL, stderr=self.errors
        )
        try:
            shown, window = self.watcher.wait_window(30)
        except RuntimeError:
            if self.process.poll() is None:
                raise
            self.errors.seek(0)
            said = self.errors.read().decode(errors="replace").strip()
            raise RuntimeError(
                "rofi -dmenu ended %d at start: %s" % (self.process.returncode, said or "it said nothing")
            )
        return (shown - begin) * 1000.0, window

    def close(self, _window):
        self.watcher.key("Escape")
        self.process.wait(10)  # rofi ends 1 on Escape

    def end(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.captions.close()
        self.errors.close()


def quick_open(session, vantrel, env, watcher, captions, runs):
    """Pairs of `vantrel --find` and rofi: {"find": [(vantrel ms, rofi ms)], "keys": [(the median
    key press of one opening of each)], "slowest": the slowest key press in Vantrel's window};
    without rofi, each pair's rofi figure is None. One opening of each before, not counted."""
    windows = {"vantrel": QuickOpen(session, vantrel, env, watcher)}
    if not rofi_missing():
        windows["reference"] = Rofi(env, watcher, captions)
    found = {"find": [], "keys": [], "slowest": 0.0}
    try:
        for run in range(-1, runs):
            figures = {"reference": (None, None)}
            for name in [n for n in pairs(run) if n in windows]:
                ms, window = windows[name].open()
                time.sleep(0.3)  # the window manager gives it the focus
                keys = type_query(watcher, window)
                windows[name].close(window)
                time.sleep(0.3)
                figures[name] = (ms, statistics.median(keys))
                if name == "vantrel" and run >= 0:
                    found["slowest"] = max(found["slowest"], max(keys))
            if run >= 0:
                found["find"].append((figures["vantrel"][0], figures["reference"][0]))
                found["keys"].append((figures["vantrel"][1], figures["reference"][1]))
    finally:
        if "reference" in windows:
            windows["reference"].end()
    return found


def launch(argv, env):
    """A launch that ends: (ms from just before its start to its end, its status)."""
    begin = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, _ = os.wait4(child.pid, 0)
    return (time.perf_counter() - begin) * 1000.0, os.waitstatus_to_exitcode(status)


def hand_over(vantrel, socketclient, socket, env, runs):
    """Pairs of a later `vantrel --show` and of the socket client asking the same, each to its end:
    [(vantrel ms, socket client ms)]. One of each before, not counted."""
    argvs = {"vantrel": [vantrel, "--show"], "reference": [socketclient, socket, "show"]}
    found = []
    for run in range(-1, runs):
        figures = {}
        for name in pairs(run):
            figures[name], status = launch(argvs[name], env)
            if status != 0:
                raise RuntimeError("%s ended %d" % (" ".join(os.path.basename(a) for a in argvs[name]), status))
        if run >= 0:
            found.append((figures["vantrel"], figures["reference"]))
    return found
