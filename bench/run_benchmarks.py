#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Vantrel's benchmarks, printed as one table.

  python3 bench/run_benchmarks.py --vantrel <built vantrel> --bin <build>/bench [--runs 15]

Start-up: the real program and the least Qt Widgets tray program (leastprogram,
built beside this script) are started in turn, alternating which goes first,
on a private Xvfb desktop with openbox and trayer. Start-up is the time from
the launch to the moment the window manager maps the program's first window
(seen as a MapNotify on the root window, through Xlib); peak resident memory is
the process's VmHWM one second after that. The real program starts on a full
settings file of 171 values. Then the program's own hot paths (micro_bench) and
the folder list on 20,000 subfolders (folderlist_bench, when it is built).
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))
from vdesk import Session  # noqa: E402

SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapWatcher:
    """Reports the first ordinary top-level window mapped on the screen."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay((":%d" % display).encode())
        if not self.dpy:
            raise RuntimeError("cannot open display :%d" % display)
        self.x.XSelectInput(self.dpy, self.x.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY)
        self.x.XFlush(self.dpy)

    def drain(self):
        event = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))

    def wait_first_map(self, timeout):
        import select
        event = XEvent()
        deadline = time.monotonic() + timeout
        fd = self.x.XConnectionNumber(self.dpy)
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == MAP_NOTIFY:
                    mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                    if not mapped.override_redirect:
                        return time.monotonic()
            select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        raise RuntimeError("no window was mapped within %ss" % timeout)


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


def full_settings():
    sections = {"Data": {"Menu %02d" % m: "Menu item %d" % m for m in range(1, 11)}}
    sections["Data"]["Form State"] = "2"
    for m in range(1, 11):
        entries = {}
        for b in "abcdefgh":
            entries["Button%d%s" % (m, b)] = "Preset %d%s" % (m, b)
            entries["Button%d%s Path" % (m, b)] = "/home/someone/Projects/folder %d%s" % (m, b)
        sections["Menu %02d" % m] = entries
    return sections


def start_once(session, watcher, argv):
    session.write_settings(full_settings())
    watcher.drain()
    begin = time.monotonic()
    process = subprocess.Popen(argv, env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        shown = watcher.wait_first_map(30)
        time.sleep(1.0)
        memory = peak_rss_kib(process.pid)
    finally:
        Session._end(process)
    return (shown - begin) * 1000.0, memory / 1024.0


def startup(vantrel, least, runs):
    results = {"vantrel": ([], []), "least": ([], [])}
    with Session(vantrel, os.getcwd(), "bench") as session:
        watcher = MapWatcher(session.display)
        programs = [("vantrel", [vantrel]), ("least", [least])]
        start_once(session, watcher, [least])  # warm the caches once, not counted
        start_once(session, watcher, [vantrel])
        for run in range(runs):
            order = programs if run % 2 == 0 else programs[::-1]
            for name, argv in order:
                ms, mib = start_once(session, watcher, argv)
                results[name][0].append(ms)
                results[name][1].append(mib)
    return results


def micro(binary, folder):
    out = subprocess.run([binary, folder], stdout=subprocess.PIPE, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stderr=subprocess.DEVNULL).stdout
    rows = {}
    for line in out.decode().splitlines():
        name, ms, rounds = line.split("\t")
        rows[name] = (float(ms), int(rounds))
    return rows


def folder_listing(binary):
    out = subprocess.run([binary, "20000", "15"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.decode()
    for line in out.splitlines():
        if line.startswith("setPath + paint:"):
            return float(line.split(":")[1].split("ms")[0])
    return None


def disk_floor(folder, rounds=40):
    """One write, fdatasync and rename on the same disk: what a durable save cannot go below."""
    path = os.path.join(folder, "vantrel-bench-floor")
    times = []
    for _ in range(rounds):
        begin = time.perf_counter()
        with open(path + ".tmp", "wb") as f:
            f.write(b"x" * 8000)
            f.flush()
            os.fdatasync(f.fileno())
        os.rename(path + ".tmp", path)
        times.append((time.perf_counter() - begin) * 1000)
    os.remove(path)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vantrel", required=True)
    parser.add_argument("--bin", required=True, help="the build folder of the benchmarks")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--startup-only", action="store_true", help="only the start-up rows")
    args = parser.parse_args()

    rows = []
    s = startup(args.vantrel, os.path.join(args.bin, "leastprogram"), args.runs)
    v_ms, l_ms = statistics.median(s["vantrel"][0]), statistics.median(s["least"][0])
    v_mb, l_mb = statistics.median(s["vantrel"][1]), statistics.median(s["least"][1])
    rows.append(("start-up to first shown window", "%.1f ms" % v_ms, "%.1f ms" % l_ms, "%.2fx" % (v_ms / l_ms),
                 "<= 1.15x", v_ms / l_ms <= 1.15))
    rows.append(("peak resident memory", "%.1f MiB" % v_mb, "%.1f MiB" % l_mb, "%.2fx" % (v_mb / l_mb),
                 "<= 1.15x", v_mb / l_mb <= 1.15))
    if args.startup_only:
        print_table(args.runs, rows)
        return

    m = micro(os.path.join(args.bin, "micro_bench"), args.bin)
    refresh = m["tray refresh (90 copies)"][0]
    rows.append(("tray menu refresh (90 copies)", "%.4f ms" % refresh, "", "", "< 0.1 ms", refresh < 0.1))
    replace = m["replace: 16 durable saves"][0]
    floor = disk_floor(args.bin)
    rows.append(("Replace: 16 durable saves", "%.1f ms" % replace, "%.1f ms" % (16 * floor), "",
                 "< 50 ms", replace < 50))
    reads = m["start-up: 171 reads"][0]
    rows.append(("start-up: 171 reads", "%.2f ms" % reads, "", "", "", None))
    listing_bin = os.path.join(args.bin, "folderlist_bench")
    if os.access(listing_bin, os.X_OK):
        listing = folder_listing(listing_bin)
        if listing is not None:
            rows.append(("folder list: 20,000 subfolders", "%.1f ms" % listing, "", "", "< 150 ms", listing < 150))

    print_table(args.runs, rows)


def print_table(runs, rows):
    print("%d alternating start-up runs each; medians. Against: the least Qt Widgets tray program, or for the"
          " saves 16 x (write + fdatasync + rename) on the same disk." % runs)
    header = ("measurement", "Vantrel", "against", "ratio", "goal", "met")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
    line = "| " + " | ".join("%-*s" % (w, h) for w, h in zip(widths, header[:5])) + " | met |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|-----|")
    for r in rows:
        met = "" if r[5] is None else ("yes" if r[5] else "NO")
        print("| " + " | ".join("%-*s" % (w, c) for w, c in zip(widths, r[:5])) + " | %-3s |" % met)


if __name__ == "__main__":
    main()
