# SPDX-License-Identifier: GPL-3.0-or-later
"""Private desktops for driving the real program as a person would.

Harness is what every such desktop shares, whatever its display server: its own
folders, the processes it started (each ended on the way out, by process group),
waiting for a condition, and a failed check that keeps a picture of the whole
screen in the artifacts folder and names it in the failure. The desktops of the
matrix (desktops/) build on it, and so does Session, the one the X11 tests use.

Each Session starts its own Xvfb (on a display it picks itself), openbox and,
when asked, trayer, with a private configuration folder, a private runtime
folder and a logging stand-in for xdg-open first on PATH. It finds windows by
name with xwininfo, and clicks and types with xdotool.
"""

import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.parse

SCREEN = "1280x1024x24"
TRAYER = [
    "trayer",
    "--edge",
    "top",
    "--align",
    "right",
    "--widthtype",
    "pixel",
    "--width",
    "100",
    "--height",
    "24",
    "--transparent",
    "false",
]

# A line of `xwininfo -tree`: id, name, (instance class), geometry, absolute position.
TREE_LINE = re.compile(
    r'^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((?:"([^"]*)" "([^"]*)")?\)\s+'
    r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)"
)

XDG_OPEN = """#!/usr/bin/env python3
import json, sys
with open(%r, "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\\n")
"""


class CheckFailed(AssertionError):
    pass


_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Runs in the child before exec: if the harness itself is killed (a ctest
    timeout), the kernel ends the child too, so no server is left behind."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def read_display_number(read_end, timeout=20):
    """What an X server started with -displayfd wrote on the pipe: its display number and
    a line end (b"" when it wrote nothing in time). Closes our end only after the line end,
    since closing it before would kill the server."""
    answer, deadline = b"", time.monotonic() + timeout
    while not answer.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            break
        answer += chunk
    os.close(read_end)
    return answer.strip()


def start_xvfb(start, screen, log):
    """Xvfb with one screen of the given size, on the first display no live server holds (it
    picks the number itself and writes it on a pipe: other servers may hold any number).
    start(argv, pass_fds) starts the process, which writes what it says to log. Returns the
    process and its display number."""
    read_end, write_end = os.pipe()
    try:
        argv = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"]
        process = start(argv, (write_end,))
    finally:
        os.close(write_end)
    number = read_display_number(read_end)
    if not number.isdigit():
        with open(log, errors="replace") as f:
            raise RuntimeError("Xvfb did not start: %s" % f.read())
    return process, int(number)


def escape_value(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def unescape_value(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in "\\nr0":
            out.append({"\\": "\\", "n": "\n", "r": "\r", "0": "\0"}[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def ini_text(sections):
    """The settings file for {section: {key: value}}, as a person would write it."""
    lines = []
    for section, entries in sections.items():
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % (key, escape_value(value)) for key, value in entries.items())
        lines.append("")
    return "\n".join(lines)


def parse_ini(data):
    sections, current = {}, None
    for raw in data.decode("utf-8").lstrip("\ufeff").splitlines():
        line = raw.rstrip("\r")
        stripped = line.strip()
        if not stripped or stripped[0] in ";#":
            continue
        if stripped.startswith("[") and stripped.endswith("]"):
            current = sections.setdefault(stripped[1:-1].strip(), {})
            continue
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        if current is None:
            current = sections.setdefault("", {})
        current[key.strip()] = unescape_value(value)
    return sections


class Window:
    def __init__(self, wid, name, klass, width, height, x, y):
        self.id, self.name, self.klass = wid, name, klass
        self.width, self.height, self.x, self.y = width, height, x, y

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "%s %r %dx%d+%d+%d" % (self.id, self.name, self.width, self.height, self.x, self.y)


class XdotoolInput:
    """Pointer and keyboard through xdotool on the harness's X display; the class that
    takes it in provides x(*argv, check=True)."""

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", str(x), str(y), "sleep", "0.05", "click", str(button))

    def key(self, *keys):
        self.x("xdotool", "key", "--delay", "40", *keys)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "20", text)


_x11 = None


def selection_owner(display, selection):
    """The window that owns the X selection (such as _NET_SYSTEM_TRAY_S0, the X11 tray's) on
    display, or 0: asked of the server itself, as a program looking for a tray does."""
    global _x11
    if _x11 is None:
        _x11 = ctypes.CDLL("libX11.so.6")
        _x11.XOpenDisplay.restype = ctypes.c_void_p
        _x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _x11.XInternAtom.restype = ctypes.c_ulong
        _x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        _x11.XGetSelectionOwner.restype = ctypes.c_ulong
        _x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = _x11.XOpenDisplay(display.encode())
    if not connection:
        return 0
    try:
        return _x11.XGetSelectionOwner(connection, _x11.XInternAtom(connection, selection.encode(), 0))
    finally:
        _x11.XCloseDisplay(connection)


def poll(probe, timeout, interval):
    """probe() every interval until it gives something true or timeout seconds pass; its
    last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Harness:
    """What every desktop of the tests shares. The desktop's own class makes the folders
    that the helpers here use: config (its configuration folder), bin (first on PATH),
    folders (where a case makes its folders) and open_log (what the stand-in xdg-open was
    asked to open), all under root, which goes on close. It provides start_desktop(),
    grab(path) (a picture of the whole screen) and, where the desktop is another user's,
    own(path)."""

    poll_interval = 0.05  # how often wait_for looks, unless told

    def __init__(self, vantrel, artifacts, case, prefix):
        self.vantrel, self.artifacts, self.case = vantrel, artifacts, case
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.processes = []  # (name, Popen), ended in reverse order
        self.shots = 0

    # -- processes -------------------------------------------------------------------
    def __enter__(self):
        try:
            self.start_desktop()
        except BaseException:
            self.failed_to_start()
            self.close()
            raise
        return self

    def failed_to_start(self):
        """What a desktop that did not come up shows of itself before it is taken down."""

    def __exit__(self, kind, value, traceback):
        self.close()
        return False

    def close(self):
        for _name, process in reversed(self.processes):
            self.end(process)
        self.processes = []
        self.cleanup()
        shutil.rmtree(self.root, ignore_errors=True)

    def cleanup(self):
        """What the desktop undoes on the way out besides its processes and its folder."""

    @staticmethod
    def end(process, grace=3.0):
        """Ends the process's group: asked first, killed after grace seconds."""
        if process.poll() is not None:
            return
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()

    def start_process(self, name, argv, log=None, append=False, **popen):
        """argv in a process group of its own, which ends with the harness; what it prints
        (standard error too) goes to the file log, or nowhere."""
        out = open(log, "ab" if append else "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(
            argv, stdout=out, stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=_die_with_parent, **popen
        )
        if log:
            out.close()
        self.processes.append((name, process))
        return process

    @staticmethod
    def command_output(argv, shown, check=True, **run):
        """What a command that is expected to end printed; a RuntimeError that names it as
        `shown` and says what it printed as an error when it failed (unless check is off)."""
        result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **run)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (shown, result.stderr.decode(errors="replace").strip()))
        return result.stdout.decode("utf-8", "replace")

    # -- waiting and failing ---------------------------------------------------------
    def wait_for(self, probe, timeout, what, interval=None, quiet=False):
        """probe() until it gives something true, which it returns; after timeout seconds a
        failed check, or with quiet a bare AssertionError (no picture) for a caller that
        tries again."""
        value = poll(probe, timeout, self.poll_interval if interval is None else interval)
        if value:
            return value
        message = "timed out after %ss waiting for %s" % (timeout, what)
        if quiet:
            raise AssertionError(message)
        self.fail(message)

    def wait_gone(self, probe, timeout, what):
        return self.wait_for(lambda: not probe(), timeout, what)

    def screenshot(self, label):
        self.shots += 1
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, "%s-%s-%d.png" % (self.case, label, self.shots))
        try:
            self.grab(path)
        except Exception as error:  # a broken screen should not hide the real failure
            return "(no screenshot: %s)" % error
        return path

    def fail(self, message):
        shot = self.screenshot("failure")
        self.show_failure()
        raise CheckFailed("%s (screenshot: %s)" % (message, shot))

    def show_failure(self):
        """What a failed check prints beside its picture."""

    def check(self, condition, message):
        if not condition:
            self.fail(message)

    # -- files -----------------------------------------------------------------------
    def own(self, path):
        """Hands a file the harness made to the user the desktop runs as."""

    @staticmethod
    def read(path):
        try:
            with open(path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def put_on_path(self, name, script):
        """A script of the harness's own, found on PATH as name before anything else."""
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(script)
        os.chmod(path, 0o755)
        return path

    def settings_path(self):
        return os.path.join(self.config, "Vantrel", "Vantrel.ini")

    def write_settings(self, sections):
        folder = os.path.dirname(self.settings_path())
        os.makedirs(folder, exist_ok=True)
        self.own(folder)
        with open(self.settings_path(), "w", encoding="utf-8") as f:
            f.write(ini_text(sections))
        self.own(self.settings_path())

    def settings_bytes(self):
        try:
            with open(self.settings_path(), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def settings(self):
        data = self.settings_bytes()
        return parse_ini(data) if data is not None else {}

    def make_folder(self, name):
        path = os.path.join(self.folders, name)
        os.makedirs(path, exist_ok=True)
        return path

    def opens(self):
        """What the stand-in xdg-open was asked to open, as argument lists."""
        return [json.loads(line) for line in self.read(self.open_log).splitlines() if line.strip()]


class Session(XdotoolInput, Harness):
    def __init__(self, vantrel, artifacts, name, tray=True):
        super().__init__(vantrel, artifacts, name, "vantrel-desktop-")
        self.want_tray = tray
        self.config = os.path.join(self.root, "config")
        self.runtime = os.path.join(self.root, "runtime")
        self.bin = os.path.join(self.root, "bin")
        self.open_log = os.path.join(self.root, "opens.log")
        self.folders = os.path.join(self.root, "folders")
        for path in (self.config, self.runtime, self.bin, self.folders):
            os.makedirs(path, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.put_on_path("xdg-open", XDG_OPEN % self.open_log)
        self.display = None

    # -- the desktop -----------------------------------------------------------------
    def start_desktop(self):
        self._start_x()
        self.start_detached("openbox", ["openbox"], log=os.path.join(self.root, "openbox.log"))
        self.wait_for(lambda: self._xprop_root("_NET_SUPPORTING_WM_CHECK"), 10, "openbox to manage the screen")
        if self.want_tray:
            self.start_tray()

    def __exit__(self, kind, value, traceback):
        if kind is not None and not isinstance(value, CheckFailed):
            path = self.screenshot("error")
            print("screenshot of the screen at the error: %s" % path)
        return super().__exit__(kind, value, traceback)

    def env(self, **extra):
        env = {
            k: v
            for k, v in os.environ.items()
            if k
            not in (
                "XDG_CURRENT_DESKTOP",
                "DESKTOP_SESSION",
                "KDE_FULL_SESSION",
                "GNOME_DESKTOP_SESSION_ID",
                "SESSION_MANAGER",
                "WAYLAND_DISPLAY",
                "QT_QPA_PLATFORM",
                "QT_LOGGING_RULES",
            )
        }
        # The usage history goes to a state folder of the session's own, not the user's.
        env.update(
            DISPLAY=":%d" % self.display,
            XDG_CONFIG_HOME=self.config,
            XDG_RUNTIME_DIR=self.runtime,
            XDG_STATE_HOME=os.path.join(self.root, "state"),
            PATH=self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            # No session bus: the tray icon uses the X11 tray protocol and nothing autostarts a bus.
            DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.root, "no-bus"),
            HOME=os.environ.get("HOME", self.root),
        )
        env.update(extra)
        return env

    def _start_x(self):
        log = os.path.join(self.root, "xvfb.log")

        def start(argv, fds):
            return self.start_process("Xvfb", argv, log, pass_fds=fds)

        _xvfb, self.display = start_xvfb(start, SCREEN, log)

    def start_detached(self, name, argv, env=None, log=None):
        return self.start_process(name, argv, log, env=env or self.env(), cwd=self.root)

    def start_tray(self):
        self.start_detached("trayer", TRAYER)
        self.wait_for(self.tray_panel, 10, "trayer's panel")

    def stop(self, process, timeout=10):
        """Waits for a process of ours to end and returns its status."""
        try:
            return process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail("%s did not end within %ss" % (process.args[0], timeout))

    # -- the program -----------------------------------------------------------------
    def start_vantrel(self, name="vantrel", args=(), **env):
        log = os.path.join(self.root, name + ".log")
        process = self.start_detached(name, [self.vantrel] + list(args), env=self.env(**env), log=log)
        process.log = log
        return process

    def run_vantrel(self, *args, timeout=15, **env):
        """A launch that is expected to end: (status, standard output, standard error)."""
        result = subprocess.run(
            [self.vantrel] + list(args),
            env=self.env(**env),
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            timeout=timeout,
            cwd=self.root,
        )
        return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")

    @staticmethod
    def output(process):
        with open(process.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # -- looking at the screen -------------------------------------------------------
    def x(self, *argv, check=True):
        return self.command_output(list(argv), argv[0], check, env=self.env(), timeout=20)

    def grab(self, path):
        self.x("import", "-window", "root", path)

    def _xprop_root(self, atom):
        return "window id" in self.x("xprop", "-root", atom, check=False)

    def tree(self, root="-root"):
        """Every window under root with its depth, as (depth, Window, viewable)."""
        argv = ["xwininfo", "-tree"] + (["-root"] if root == "-root" else ["-id", root])
        windows = []
        for line in self.x(*argv, check=False).splitlines():
            m = TREE_LINE.match(line)
            if m:
                indent, wid, name, _inst, klass, w, h, _rx, _ry, ax, ay = m.groups()
                windows.append((len(indent), Window(wid, name, klass, int(w), int(h), int(ax), int(ay))))
        return windows

    def viewable(self, window):
        return "IsViewable" in self.x("xwininfo", "-id", window.id, check=False)

    def top_windows(self, title):
        """Managed windows of the program titled exactly `title` that are on the screen, lowest first."""
        tree = self.tree()
        top = min((depth for depth, _w in tree), default=0)
        found = [w for depth, w in tree if depth > top and w.name == title and w.klass == "Vantrel" and w.width > 40]
        return [w for w in found if self.viewable(w) and not self._inside_tray(w)]

    def popups(self):
        """Menus of the program on the screen (windows the window manager does not manage)."""
        tree = self.tree()
        top = min((depth for depth, _w in tree), default=0)
        return [w for depth, w in tree if depth == top and w.klass == "Vantrel" and w.width > 40 and self.viewable(w)]

    def main_window(self):
        windows = self.top_windows("Vantrel")
        return windows[0] if windows else None

    def tray_panel(self):
        for _depth, window in self.tree():
            if window.name == "panel" and window.klass == "trayer":
                return window
        return None

    def _inside_tray(self, window):
        panel = self.tray_panel()
        return (
            panel is not None
            and panel.x <= window.x < panel.x + panel.width
            and panel.y <= window.y < panel.y + panel.height
            and window.width <= panel.width
        )

    def tray_icon(self):
        panel = self.tray_panel()
        if panel is None:
            return None
        for _depth, window in self.tree(panel.id):
            if window.klass == "Vantrel" and self.viewable(window):
                return window
        return None

    # -- acting ----------------------------------------------------------------------
    def activate(self, window):
        """Gives the window the keyboard focus and waits until the window manager says it has it."""
        wanted = int(window.id, 16)

        def focused():
            self.x("xdotool", "windowactivate", window.id, check=False)
            active = self.x("xdotool", "getactivewindow", check=False).strip()
            return active.isdigit() and int(active) == wanted

        self.wait_for(focused, 10, "the focus on %r" % window, interval=0.1)

    def close_box(self, window, done=None):
        """alt+F4, the window manager's Close, on the window, until `done` (by default: the main
        window is gone). A busy machine can lose the key between the window manager's grabs, so
        it is pressed again, up to three times, while nothing happened."""
        done = done or (lambda: self.main_window() is None)
        for _attempt in range(3):
            self.activate(window)
            self.key("alt+F4")
            try:
                self.wait_for(done, 3, "the close box to act", quiet=True)
                return
            except AssertionError:
                continue
        self.fail("the close box did nothing")

    def choose_preset_2c(self, folder):
        """In the open tray popup, the third entry of the second submenu, by keyboard: exactly
        one open request, for folder, and the main window stays hidden."""
        self.key("Down", "Down", "Right", "Down", "Down", "Return")
        opens = self.wait_for(self.opens, 10, "the open request of Button2c")
        self.wait_gone(self.popups, 5, "the popup to close")
        self.check(len(opens) == 1, "open requests: %r" % opens)
        opened = urllib.parse.unquote(urllib.parse.urlsplit(opens[0][0]).path)
        self.check(opened == folder, "opened %r instead of %r" % (opened, folder))
        self.check(self.main_window() is None, "choosing a preset showed the main window")
