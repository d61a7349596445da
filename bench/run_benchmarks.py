#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Vantrel's benchmarks, printed as two tables: against the floor, then the program's own paths.

  python3 bench/run_benchmarks.py --vantrel <built vantrel> --bin <build>/bench [--runs 15]

Against the floor, each row a ratio measured in this one run, from alternating
pairs (Vantrel, then the reference; the reference first in the next pair):
the median of each side and the median of the pairs' ratios, with their first
and third quartile for the spread.

Start-up: the real program and the least Qt Widgets tray program (leastprogram,
built beside this script) are started in turn on a private Xvfb desktop with
openbox and trayer. Start-up is the time from the launch to the moment the
window manager maps the program's first window (seen as a MapNotify on the root
window, through Xlib); peak resident memory is the process's VmHWM one second
after that. The real program starts on a full settings file of 171 values. The
same for the hidden start ("Form State" 1, its memory), for a hidden start to
the tray icon with a session bus of the desktop's own, and for a start with no
bus at all, where libdbus autolaunches one (how many it started, too).

Then, the program running hidden: `vantrel --find` to its quick-open window
mapped against a freshly started `rofi -dmenu` on the same 80 captions, a key
press in either window to the repaint it causes (the Damage extension,
xrepaint.py), and a later `vantrel --show`, which hands over, to its end
against socketclient, which only sends the same line on the socket
(runningprogram.py). Without rofi its rows say so.

The program's own paths, each alone: its hot paths (micro_bench), the folder
list on 20,000 subfolders (folderlist_bench, when it is built), a key press in
the quick-open window offscreen (quickopen_bench) and a desktop search's query
(search_bench).
"""

import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "desktop"))
from vdesk import CheckFailed, Session, ini_text  # noqa: E402

import runningprogram  # noqa: E402
import xrepaint  # noqa: E402
from floortable import alone_row, missing_row, pair_row, print_floor, print_table, startup_rows  # noqa: E402
from xrepaint import (  # noqa: E402
    IS_VIEWABLE,
    MAP_NOTIFY,
    REPARENT_NOTIFY,
    STRUCTURE_NOTIFY,
    SUBSTRUCTURE_NOTIFY,
    UNMAP_NOTIFY,
    XEvent,
    XMapEvent,
    XReparentEvent,
    XWindowAttributes,
)


class MapWatcher:
    """A separate X client that sees, from outside the programs, the moment the
    first ordinary top-level window is mapped on the screen, or the moment a tray
    icon is shown inside the tray."""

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
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        # A window can be gone before it is asked about: ignore X errors.
        self.ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        self.x.XSetErrorHandler(ctypes.cast(self.ignore_errors, ctypes.c_void_p))
        self.dpy = self.x.XOpenDisplay((":%d" % display).encode())
        if not self.dpy:
            raise RuntimeError("cannot open display :%d" % display)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY)
        self.x.XFlush(self.dpy)

    def drain(self):
        event = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))

    def _events(self, timeout):
        import select

        event = XEvent()
        deadline = time.monotonic() + timeout
        fd = self.x.XConnectionNumber(self.dpy)
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                yield event
            select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        raise RuntimeError("nothing was shown within %ss" % timeout)

    def wait_first_map(self, timeout):
        for event in self._events(timeout):
            if event.type == MAP_NOTIFY:
                mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                if not mapped.override_redirect:
                    return time.monotonic()

    def wait_unmap(self, timeout):
        """The next window taken off the screen."""
        for event in self._events(timeout):
            if event.type == UNMAP_NOTIFY:
                return time.monotonic()

    def wait_tray_icon(self, timeout):
        """The first window taken from the root window into another (the tray host
        embeds an icon so), once it is viewable there."""
        icon = None
        for event in self._events(timeout):
            if icon is None and event.type == REPARENT_NOTIFY:
                moved = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XReparentEvent)).contents
                if moved.parent != self.root:
                    icon = moved.window
                    self.x.XSelectInput(self.dpy, icon, STRUCTURE_NOTIFY)
                    attributes = XWindowAttributes()
                    if (
                        self.x.XGetWindowAttributes(self.dpy, icon, ctypes.byref(attributes))
                        and attributes.map_state == IS_VIEWABLE
                    ):
                        return time.monotonic()
            elif icon is not None and event.type == MAP_NOTIFY:
                mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                if mapped.window == icon:
                    return time.monotonic()


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


def full_settings(form_state="2"):
    sections = {"Data": {"Menu %02d" % m: "Menu item %d" % m for m in range(1, 11)}}
    sections["Data"]["Form State"] = form_state
    for m in range(1, 11):
        entries = {}
        for b in "abcdefgh":
            entries["Button%d%s" % (m, b)] = "Preset %d%s" % (m, b)
            entries["Button%d%s Path" % (m, b)] = "/home/someone/Projects/folder %d%s" % (m, b)
        sections["Menu %02d" % m] = entries
    return sections


def read_marks(stream, begin):
    """The start-up marks a build with VANTREL_STARTUP_MARKS printed, in ms after the launch."""
    stream.seek(0)
    marks = {}
    for line in stream.read().decode(errors="replace").splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "mark" and parts[2].isdigit():
            marks.setdefault(parts[1], int(parts[2]) / 1e6 - begin * 1000.0)
    return marks


def start_once(session, watcher, argv, hidden, env=None):
    session.write_settings(full_settings("1" if hidden else "2"))
    watcher.drain()
    with tempfile.TemporaryFile() as err:
        begin = time.monotonic()
        process = subprocess.Popen(
            argv, env=env or session.env(), stdout=subprocess.DEVNULL, stderr=err, start_new_session=True
        )
        try:
            shown = watcher.wait_tray_icon(30) if hidden else watcher.wait_first_map(30)
            time.sleep(1.0)
            memory = peak_rss_kib(process.pid)
        finally:
            Session.end(process)
        marks = read_marks(err, begin)
    marks["on the screen" if not hidden else "in the tray"] = (shown - begin) * 1000.0
    return (shown - begin) * 1000.0, memory / 1024.0, marks


def rotation(programs, run):
    """The launch order of one run: each program goes first in turn."""
    shift = run % len(programs)
    return programs[shift:] + programs[:shift]


def startup(vantrel, least, runs, hidden=False, runtime_on_disk=False, before=None, bus=None):
    """Alternating launches of the programs (and of an earlier build, when given);
    for each, the times, the peak memories and the marks. bus: None, no session
    bus (an address where none answers); "session", a session bus of the
    desktop's own with no tray host on it, as at a login; "autolaunch", no
    address at all, so that libdbus starts a bus for each launch (dbus-launch),
    as in a bare X session. With "autolaunch" the results also hold, for each
    program, how many buses each launch started and how often one launch ran
    dbus-launch."""
    results = {"vantrel": ([], [], []), "least": ([], [], [])}
    if before:
        results["before"] = ([], [], [])
    with Session(vantrel, os.getcwd(), "bench") as session:
        shm = None
        if not runtime_on_disk and os.path.isdir("/dev/shm"):
            # A desktop session's runtime folder ($XDG_RUNTIME_DIR) is a tmpfs:
            # the lock file's flush to disk costs nothing there.
            shm = tempfile.mkdtemp(prefix="vantrel-bench-runtime-", dir="/dev/shm")
            session.runtime = shm
        try:
            env = bus_environment(session, bus)
            watcher = MapWatcher(session.display)
            least_argv = [least, "--hidden"] if hidden else [least]
            programs = [("vantrel", [vantrel]), ("least", least_argv)] + ([("before", [before])] if before else [])
            for _name, argv in programs:
                start_once(session, watcher, argv, hidden, env)  # warm the caches once, not counted
                if bus == "autolaunch":
                    end_autolaunched_buses()
            if bus == "autolaunch":
                for name, argv in programs:
                    traced = shutil.which("strace")
                    results[name + " dbus-launch"] = (
                        autolaunches(session, watcher, argv, hidden, env) if traced else None
                    )
                    results[name + " buses"] = []
            for run in range(runs):
                for name, argv in rotation(programs, run):
                    ms, mib, marks = start_once(session, watcher, argv, hidden, env)
                    results[name][0].append(ms)
                    results[name][1].append(mib)
                    results[name][2].append(marks)
                    if bus == "autolaunch":
                        results[name + " buses"].append(end_autolaunched_buses())
        finally:
            if shm:
                shutil.rmtree(shm, ignore_errors=True)
    return results


PR_SET_CHILD_SUBREAPER = 36


def adopt_orphans():
    """Makes this script the parent of what the programs leave behind: the bus that
    dbus-launch starts (it forks away) and dbus-launch's own watcher of the display."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def adopted(names):
    """This script's children (adopted ones included) of those names, by pid."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1 : stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2 :].split()[1])
        if parent == os.getpid() and name in names:
            found[int(entry)] = name
    return found


def end_autolaunched_buses():
    """Ends the buses a launch autolaunched, and their dbus-launch watchers; returns how many
    buses there were. The next launch then finds no bus on the display and starts its own."""
    left = adopted(("dbus-daemon", "dbus-launch"))
    for pid in left:
        os.kill(pid, signal.SIGTERM)
    for pid in left:
        os.waitpid(pid, 0)
    return sum(1 for name in left.values() if name == "dbus-daemon")


def bus_environment(session, bus):
    if bus is None:
        return session.env()
    if bus == "session":
        address = "unix:path=" + os.path.join(session.root, "bus")
        session.start_detached(
            "dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address]
        )
        session.wait_for(lambda: os.path.exists(address[len("unix:path=") :]), 10, "the session bus")
        return session.env(DBUS_SESSION_BUS_ADDRESS=address)
    adopt_orphans()
    env = session.env(HOME=session.root)  # dbus-launch keeps the address in ~/.dbus
    del env["DBUS_SESSION_BUS_ADDRESS"]
    return env


# Where libdbus looks for dbus-launch to autolaunch a bus (dbus-x11), whatever PATH holds.
DBUS_LAUNCH = "/usr/bin/dbus-launch"


def autolaunches(session, watcher, argv, hidden, env):
    """How often one launch runs dbus-launch, seen by strace in a launch of its own, not timed:
    libdbus runs it by its absolute path, for every connection it opens to an autolaunched bus."""
    with tempfile.NamedTemporaryFile(prefix="vantrel-bench-trace-") as trace:
        start_once(
            session, watcher, ["strace", "-f", "-qq", "-e", "trace=execve", "-o", trace.name] + argv, hidden, env
        )
        end_autolaunched_buses()
        runs = 0
        for line in open(trace.name, errors="replace"):
            call = line.split(None, 1)[-1]
            if (
                call.startswith('execve("')
                and call.split('"')[1].endswith("/dbus-launch")
                and call.rstrip().endswith("= 0")
            ):
                runs += 1
        return runs


def running_program(vantrel, bin_folder, runs):
    """The rows of the running program, on the shown start's desktop with the program started hidden on
    the full settings file: `--find` and a key press against rofi, a later launch against the socket
    client (bench/runningprogram.py). {"quick open": (figures, why not), "hand over": (figures, why not)}."""
    captions = [
        caption
        for section, entries in full_settings().items()
        if section.startswith("Menu ")
        for key, caption in entries.items()
        if not key.endswith(" Path")
    ]
    found = {}
    with Session(vantrel, os.getcwd(), "bench") as session:
        shm = tempfile.mkdtemp(prefix="vantrel-bench-runtime-", dir="/dev/shm") if os.path.isdir("/dev/shm") else None
        if shm:
            session.runtime = shm
        state = tempfile.mkdtemp(prefix="vantrel-bench-state-")
        try:
            env = session.env(XDG_STATE_HOME=state)
            session.write_settings(full_settings("1"))
            watcher = MapWatcher(session.display)
            program = subprocess.Popen(
                [vantrel], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True
            )
            try:
                watcher.wait_tray_icon(30)
                time.sleep(0.5)
                repaints, why = attempt(xrepaint.RepaintWatcher, session.display)
                if repaints:
                    found["quick open"] = attempt(
                        runningprogram.quick_open, session, vantrel, env, repaints, captions, runs
                    )
                    repaints.close()
                else:
                    found["quick open"] = (None, why)
                socket = os.path.join(session.runtime, "vantrel.socket")
                client = os.path.join(bin_folder, "socketclient")
                if not os.access(client, os.X_OK):
                    found["hand over"] = (None, "bench/socketclient is not built")
                else:
                    found["hand over"] = attempt(runningprogram.hand_over, vantrel, client, socket, env, runs)
            finally:
                Session.end(program)
        finally:
            shutil.rmtree(state, ignore_errors=True)
            if shm:
                shutil.rmtree(shm, ignore_errors=True)
    return found


def attempt(measure, *args):
    """(measure(*args), None), or (None, why it could not be measured): a program that is not
    installed, a window that never came, a launch that failed."""
    try:
        return measure(*args), None
    except (RuntimeError, OSError, subprocess.SubprocessError, CheckFailed) as error:
        return None, str(error) or type(error).__name__


SHOWN = "start-up to the window mapped"
WITH_BUS = "hidden start to the tray icon, session bus"
BARE = "start without a session bus, to the window mapped"
FIND = "--find (to a running Vantrel) to quick open mapped"
HAND_OVER = "later launch (--show, hands over) to its exit"
KEYS = "key press to repaint in quick open"
ONE_FRAME = 1000.0 / 60


def first_show_rows(vantrel, runs, before=None):
    """The first show of the main window after a hidden start, against a shown start. The program
    starts hidden in trayer on the full settings file, and a click on its tray icon (pointer moved
    there, pressed and released through XTest from the script's own X client) brings the window
    up: the time runs from the click to the MapNotify of the window. Only the first show after a
    start makes the window's controls, so each click has a launch of its own; beside it, in turn,
    a shown start of the same build (launch to MapNotify). With before, an earlier build is
    launched in turn with the same two."""
    builds = [("vantrel", vantrel)] + ([("before", before)] if before else [])
    shows = {name: [] for name, _path in builds}
    starts = {name: [] for name, _path in builds}
    with Session(vantrel, os.getcwd(), "bench") as session:
        shm = tempfile.mkdtemp(prefix="vantrel-bench-runtime-", dir="/dev/shm") if os.path.isdir("/dev/shm") else None
        if shm:
            session.runtime = shm
        try:
            env = session.env()
            watcher = MapWatcher(session.display)
            xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
            xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p] + [ctypes.c_int] * 3 + [ctypes.c_ulong]
            xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

            def first_show(path):
                session.write_settings(full_settings("1"))
                watcher.drain()
                program = subprocess.Popen(
                    [path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True
                )
                try:
                    watcher.wait_tray_icon(30)
                    x, y = session.wait_for(session.tray_icon, 10, "the tray icon").centre()
                    time.sleep(0.5)  # the start's own work done, as when a person gets to the icon
                    watcher.drain()
                    begin = time.monotonic()
                    xtst.XTestFakeMotionEvent(watcher.dpy, -1, x, y, 0)
                    xtst.XTestFakeButtonEvent(watcher.dpy, 1, 1, 0)
                    xtst.XTestFakeButtonEvent(watcher.dpy, 1, 0, 0)
                    watcher.x.XFlush(watcher.dpy)
                    shown = watcher.wait_first_map(30)
                finally:
                    Session.end(program)
                return (shown - begin) * 1000.0

            for _name, path in builds:  # warm the caches once, not counted
                first_show(path)
                start_once(session, watcher, [path], False, env)
            for run in range(runs):
                for name, path in rotation(builds, run):
                    shows[name].append(first_show(path))
                    starts[name].append(start_once(session, watcher, [path], False, env)[0])
        finally:
            if shm:
                shutil.rmtree(shm, ignore_errors=True)

    def spread(times):
        quartiles = statistics.quantiles(times, n=4)
        return "%.1f ms (%.1f to %.1f)" % (statistics.median(times), quartiles[0], quartiles[2])

    rows = []
    for name in shows:
        label = " (before)" if name == "before" else ""
        show, start = statistics.median(shows[name]), statistics.median(starts[name])
        rows.append(
            (
                "first show after a hidden start: tray click to the window" + label,
                spread(shows[name]),
                spread(starts[name]) + ", its shown start",
                "%.2fx" % (show / start),
                "",
                None,
            )
        )
    if before:
        show, then = statistics.median(shows["vantrel"]), statistics.median(shows["before"])
        rows.append(("  the first show against the build before", "", "", "%.2fx" % (show / then), "", None))
    return rows


def bus_rows(vantrel, least, runs, runtime_on_disk=False, before=None):
    """The hidden start with a session bus of the desktop's own and no tray host on it (as at a login),
    and the shown start with no bus at all (a bare X session, where libdbus autolaunches one), each
    against the least program in one run, with how many buses the launches autolaunched."""
    rows = []
    if not shutil.which("dbus-daemon"):
        rows.append(missing_row(WITH_BUS, "no dbus-daemon on PATH", "<= 1.05x"))
    else:
        with_bus, why = attempt(startup, vantrel, least, runs, True, runtime_on_disk, before, "session")
        rows += startup_rows(with_bus, WITH_BUS, 1.05) if with_bus else [missing_row(WITH_BUS, why, "<= 1.05x")]
    bare, why = attempt(startup, vantrel, least, runs, False, runtime_on_disk, before, "autolaunch")
    if not bare:
        return rows + [missing_row(BARE, why, "")]
    rows += startup_rows(bare, BARE, None)
    nothing = "" if os.access(DBUS_LAUNCH, os.X_OK) else ", %s is not installed" % DBUS_LAUNCH
    for name in [n for n in ("vantrel", "before") if n in bare]:
        launches = {n: bare[n + " dbus-launch"] for n in (name, "least")}
        buses = {n: statistics.median(bare[n + " buses"]) for n in (name, "least")}
        cells = {
            n: "%g (%s)%s" % (buses[n], "strace is not installed" if launches[n] is None else launches[n], nothing)
            for n in (name, "least")
        }
        rows.append(
            (
                "  buses autolaunched (dbus-launch runs)" + (" (before)" if name == "before" else ""),
                cells[name],
                cells["least"],
                "",
                "one autolaunch at most",
                buses[name] <= 1 and (launches[name] or 0) <= 1,
            )
        )
    return rows


def running_rows(found):
    """The floor's rows of the running program: --find and a key press against rofi (when it is
    installed), a later launch against the socket client."""
    rows = []
    quick, why = found["quick open"]
    rofi = runningprogram.rofi_missing()
    if quick is None:
        rows += [missing_row(FIND, why, "<= 0.80x rofi"), missing_row(KEYS, why, "one frame")]
    else:
        slowest = quick["slowest"]
        frame = (
            "one frame (%.1f ms)" % ONE_FRAME,
            max(statistics.median(p[0] for p in quick["keys"]), slowest) < ONE_FRAME,
        )
        if rofi:
            rows.append(alone_row(FIND, quick["find"], "%.1f ms", rofi, "<= 0.80x rofi"))
            rows.append(alone_row(KEYS, quick["keys"], "%.2f ms", rofi, *frame))
        else:
            rows.append(pair_row(FIND, quick["find"], "%.1f ms", "rofi -dmenu", 0.8))
            rows.append(pair_row(KEYS, quick["keys"], "%.2f ms", "rofi -dmenu", *frame))
        rows.append(("  the slowest of Vantrel's key presses", "%.2f ms" % slowest, "", "", frame[0], frame[1]))
    hand, why = found["hand over"]
    rows.append(
        pair_row(HAND_OVER, hand, "%.1f ms", "socketclient", 1.05) if hand else missing_row(HAND_OVER, why, "<= 1.05x")
    )
    return rows


def print_marks(results):
    """The median moment of each mark after the launch, and the step to it, for each program."""
    names = [name for name in ("vantrel", "before", "least") if name in results]
    titles = {"vantrel": "Vantrel", "before": "before", "least": "least program"}
    steps = []
    for name in names:
        for marks in results[name][2]:
            for step in sorted(marks, key=marks.get):
                if step not in steps:
                    steps.append(step)
    medians = {
        name: {
            step: statistics.median([m[step] for m in results[name][2] if step in m])
            for step in steps
            if any(step in m for m in results[name][2])
        }
        for name in names
    }
    order = sorted(steps, key=lambda step: medians["vantrel"].get(step, medians["least"].get(step)))
    print("| mark (median ms after the launch) | " + " | ".join(titles[name] + " | step" for name in names) + " |")
    print("|---|" + "---|---|" * len(names))
    previous = {name: 0.0 for name in names}
    for step in order:
        cells = []
        for name in names:
            at = medians[name].get(step)
            if at is None:
                cells += ["-", "-"]
            else:
                cells += ["%.1f" % at, "%.1f" % (at - previous[name])]
                previous[name] = at
        print("| %s | %s |" % (step, " | ".join(cells)))


def print_spread(results):
    """The first and third quartile of each program's launches: a change between two builds smaller
    than the distance between them is within what the launches spread by."""
    titles = {"vantrel": "Vantrel", "before": "before", "least": "least program"}
    print("| program | time: median (quartiles) | memory: median (quartiles) |")
    print("|---|---|---|")
    for name in ("vantrel", "before", "least"):
        if name in results:
            ms, mib = results[name][0], results[name][1]
            q_ms, q_mib = statistics.quantiles(ms, n=4), statistics.quantiles(mib, n=4)
            print(
                "| %s | %.1f ms (%.1f to %.1f) | %.2f MiB (%.2f to %.2f) |"
                % (titles[name], statistics.median(ms), q_ms[0], q_ms[2], statistics.median(mib), q_mib[0], q_mib[2])
            )


def micro(binary, folder):
    out = subprocess.run(
        [binary, folder],
        stdout=subprocess.PIPE,
        check=True,
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
        stderr=subprocess.DEVNULL,
    ).stdout
    rows = {}
    for line in out.decode().splitlines():
        name, ms, rounds = line.split("\t")
        rows[name] = (float(ms), int(rounds))
    return rows


def folder_listing(binary):
    """The whole move onto 20,000 subfolders, and the interface thread's part of it (the fill),
    in ms; None where the benchmark printed no such line."""
    out = subprocess.run(
        [binary, "20000", "15"],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
    ).stdout.decode()
    found = {}
    for line in out.splitlines():
        for key, prefix in (("move", "move (read, sort, fill):"), ("fill", "fill on the interface:")):
            if line.startswith(prefix):
                found[key] = float(line[len(prefix) :].split("ms")[0])
    return found.get("move"), found.get("fill")


def quick_open_keys(binary, marks=0):
    """A key press in the quick-open window with 80 presets (the caption of one ending in marks
    combining marks): the median, the slowest and present(), in ms; None where the benchmark
    printed no such line."""
    out = subprocess.run(
        [binary, "20", str(marks)],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
    ).stdout.decode()
    found = {}
    for line in out.splitlines():
        for key, prefix in (
            ("median", "key press (median):"),
            ("slowest", "key press (slowest):"),
            ("present", "present (median of 5):"),
        ):
            if line.startswith(prefix):
                found[key] = float(line[len(prefix) :].split("ms")[0])
    return found.get("median"), found.get("slowest"), found.get("present")


def search_queries(binary):
    """A desktop search's query over 80 presets: {what: (median, slowest)} in ms, for "over the bus",
    "in memory" and "quick open"; empty where the benchmark printed nothing."""
    out = subprocess.run(
        [binary], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ).stdout.decode()
    found = {}
    for line in out.splitlines():
        what, _, figures = line.partition(": median ")
        if figures:
            found[what] = (float(figures.split(" ms")[0]), float(figures.split("slowest ")[1].split(" ms")[0]))
    return found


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
    parser.add_argument("--runs", type=int, default=15, help="the pairs of each row, 15 by default")
    parser.add_argument("--startup-only", action="store_true", help="only the start-up rows")
    parser.add_argument(
        "--marks",
        action="store_true",
        help="also print where start-up goes (builds configured with -DVANTREL_STARTUP_MARKS=ON)",
    )
    parser.add_argument("--shown-only", action="store_true", help="only the shown start-up rows")
    parser.add_argument("--hidden-only", action="store_true", help="only the hidden start-up rows")
    parser.add_argument("--before", help="an earlier build of vantrel, launched in turn with the other two")
    parser.add_argument(
        "--spread",
        action="store_true",
        help="also print each program's quartiles, to tell a change from the launches' spread",
    )
    parser.add_argument("--sway", action="store_true", help="also the shown start-up on sway (Wayland)")
    parser.add_argument(
        "--runtime-on-disk", action="store_true", help="keep the runtime folder on the disk instead of a tmpfs"
    )
    parser.add_argument(
        "--bring-forward-only",
        action="store_true",
        help="only the running program's rows: --find and a key press against rofi, a later launch against a socket",
    )
    parser.add_argument(
        "--first-show-only", action="store_true", help="only the first show after a hidden start, against a shown start"
    )
    parser.add_argument(
        "--bus-only",
        action="store_true",
        help="only the starts with a session bus (no tray host) and without one (a bus autolaunched)",
    )
    args = parser.parse_args()

    least = os.path.join(args.bin, "leastprogram")
    shown = hidden = sway = None
    rows = []
    if args.bring_forward_only:
        print_floor(args.runs, running_rows(running_program(args.vantrel, args.bin, args.runs)))
        return
    if args.first_show_only:
        print_floor(args.runs, first_show_rows(args.vantrel, args.runs, args.before))
        return
    if args.bus_only:
        print_floor(args.runs, bus_rows(args.vantrel, least, args.runs, args.runtime_on_disk, args.before))
        return
    if not args.hidden_only:
        shown = startup(args.vantrel, least, args.runs, runtime_on_disk=args.runtime_on_disk, before=args.before)
        rows += startup_rows(shown, SHOWN, 1.05, "peak memory, shown", 1.05)
    if not args.shown_only:
        hidden = startup(
            args.vantrel, least, args.runs, hidden=True, runtime_on_disk=args.runtime_on_disk, before=args.before
        )
        rows += startup_rows(
            hidden, None, None, 'peak memory, hidden start ("Hide on Startup")', 1.05, "least program, hidden"
        )
    if args.sway:
        import swaybench

        sway = swaybench.startup(
            args.vantrel, least, args.runs, ini_text(full_settings()), read_marks, before=args.before
        )
        rows += startup_rows(sway, "sway: start-up to the window mapped", 1.05, "sway: peak memory, shown", 1.05)
    if args.marks:
        for title, results in (("Shown start", shown), ("Hidden start", hidden), ("sway", sway)):
            if results:
                print(title + ":")
                print_marks(results)
        print()
    if args.spread:
        for title, results in (("Shown start", shown), ("Hidden start", hidden), ("sway", sway)):
            if results:
                print(title + ":")
                print_spread(results)
        print()
    if args.startup_only or args.shown_only or args.hidden_only:
        print_floor(args.runs, rows)
        return

    rows += bus_rows(args.vantrel, least, args.runs, args.runtime_on_disk, args.before)
    rows += first_show_rows(args.vantrel, args.runs, args.before)
    rows += running_rows(running_program(args.vantrel, args.bin, args.runs))
    print_floor(args.runs, rows)
    print()
    print_table(
        "The program's own paths. Against: for the saves 16 x (write + fdatasync + rename) on the same disk,"
        " for a search the quick-open window's filter.",
        ("measurement", "Vantrel", "against", "ratio", "goal"),
        own_rows(args.bin),
    )


def own_rows(bin_folder):
    """The program's own hot paths, each measured alone: micro_bench, folderlist_bench,
    quickopen_bench and search_bench, where they are built."""
    rows = []
    m = micro(os.path.join(bin_folder, "micro_bench"), bin_folder)
    refresh = m["tray refresh (90 copies)"][0]
    rows.append(("tray menu refresh (90 copies)", "%.4f ms" % refresh, "", "", "< 0.1 ms", refresh < 0.1))
    replace = m["replace: 16 durable saves"][0]
    floor = disk_floor(bin_folder)
    rows.append(
        ("Replace: 16 durable saves", "%.1f ms" % replace, "%.1f ms" % (16 * floor), "", "< 50 ms", replace < 50)
    )
    reads = m["start-up: 171 reads"][0]
    rows.append(("start-up: 171 reads", "%.2f ms" % reads, "", "", "", None))
    listing_bin = os.path.join(bin_folder, "folderlist_bench")
    if os.access(listing_bin, os.X_OK):
        listing, fill = folder_listing(listing_bin)
        if listing is not None:
            rows.append(("folder list: 20,000 subfolders", "%.1f ms" % listing, "", "", "< 150 ms", listing < 150))
        if fill is not None:
            rows.append(("  of it on the interface thread", "%.1f ms" % fill, "", "", "< 16 ms", fill < 16))
    keys_bin = os.path.join(bin_folder, "quickopen_bench")
    if os.access(keys_bin, os.X_OK):
        for marks, label in ((0, "80 presets"), (160000, "a caption of 160,000 marks")):
            key, slowest, present = quick_open_keys(keys_bin, marks)
            if key is not None:
                rows.append(("quick-open: a key press, " + label, "%.2f ms" % key, "", "", "< 16 ms", key < 16))
            if slowest is not None:
                rows.append(("  the slowest of them", "%.2f ms" % slowest, "", "", "< 16 ms", slowest < 16))
            if present is not None:
                rows.append(("  the window shown afresh", "%.2f ms" % present, "", "", "< 16 ms", present < 16))
    search_bin = os.path.join(bin_folder, "search_bench")
    if os.access(search_bin, os.X_OK):
        found = search_queries(search_bin)
        if "over the bus" in found:
            (median, slowest), against = found["over the bus"], found.get("quick open", (None, None))[0]
            shown = "%.3f ms" % against if against is not None else ""
            rows.append(("search: a query over the bus", "%.2f ms" % median, shown, "", "< 16 ms", median < 16))
            rows.append(("  the slowest of them", "%.2f ms" % slowest, "", "", "< 16 ms", slowest < 16))
        if "in memory" in found:
            rows.append(("  of it answering, in memory", "%.3f ms" % found["in memory"][0], "", "", "", None))
    return rows


if __name__ == "__main__":
    main()
