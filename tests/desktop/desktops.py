"""Real desktops for the matrix: each one on its own session bus, runtime folder, HOME
and configuration, with the real tray host the desktop ships.

A Desktop starts its display server (and the tray host, unless asked not to), starts
the program on it, finds the program's windows, clicks, types and takes pictures. The
program's windows are read from the desktop's own account of them (sway's tree, the X
server's window tree, GNOME Shell's introspection); the tray icon is found in a picture
of the tray's strip of screen, where nothing but tray icons draws.

Every process a desktop started is ended on the way out, by process group; a killed
harness takes them with it (parent-death signal).
"""

import glob
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

import vdesk
from vdesk import CheckFailed, _die_with_parent

HERE = os.path.dirname(os.path.abspath(__file__))
NOBODY = 65534
WIDTH, HEIGHT = 1280, 800
STATUS_NOTIFIER_WATCHER = "org.kde.StatusNotifierWatcher"

# Stands in for xdg-open: logs what it was asked to open.
XDG_OPEN = vdesk.XDG_OPEN

# evdev key codes for what the cases type.
KEYS = {"Escape": 1, "Return": 28, "Tab": 15, "space": 57, "Down": 108, "Up": 103, "Right": 106, "Left": 105}


class Win:
    """A window of the program as the desktop sees it."""

    def __init__(self, title, x, y, width, height, focused, app_id="", ident=None):
        self.title, self.x, self.y, self.width, self.height = title, x, y, width, height
        self.focused, self.app_id, self.id = focused, app_id, ident
        self.x11_id = ident  # the X11 window, where there is one

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "%r %dx%d+%d+%d%s app_id=%r" % (self.title, self.width, self.height, self.x, self.y,
                                              " focused" if self.focused else "", self.app_id)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __eq__(self, other):
        return isinstance(other, Rect) and (self.x, self.y, self.width, self.height) == \
            (other.x, other.y, other.width, other.height)

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)


TRIM = re.compile(r" (\d+)x(\d+) \d+x\d+([+-]\d+)([+-]\d+) ")


def changed_rect(image, reference=None, crop=None, ignore=(), fuzz="12%"):
    """What is drawn in `crop` of `image` besides its background (the colour of the crop's
    corner), or what differs there from `reference`, leaving out the `ignore` rectangles;
    in screen coordinates; None if nothing."""
    argv = ["convert", image]
    if reference:
        argv += [reference, "-compose", "difference", "-composite", "-threshold", "6%"]
        for r in ignore:
            argv += ["-fill", "black", "-draw", "rectangle %d,%d %d,%d" % (r.x, r.y, r.x + r.width, r.y + r.height)]
    if crop:
        argv += ["-crop", "%dx%d+%d+%d" % (crop.width, crop.height, crop.x, crop.y)]
    argv += ["-fuzz", fuzz, "-trim", "info:-"]
    out = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout.decode()
    m = TRIM.search(out)
    if not m:
        return None
    w, h, x, y = (int(v) for v in m.groups())
    if w <= 1 and h <= 1:
        return None  # trimmed to nothing
    return Rect(x, y, w, h)


class Desktop:
    """What every desktop of the matrix shares: folders, bus, processes, the program."""
    name = "desktop"
    uid = 0              # the user the whole desktop and the program run as
    platform = "xcb"     # the program's QT_QPA_PLATFORM
    has_host = True      # a tray host can be started
    LIMITS = {}          # case: why this desktop cannot show it
    processors = 3       # what one case of it takes of the machine, for ctest

    def __init__(self, vantrel, artifacts, case, host=True):
        self.vantrel, self.artifacts, self.case = vantrel, artifacts, case
        self.want_host = host and self.has_host
        self.root = tempfile.mkdtemp(prefix="vantrel-%s-" % self.name)
        os.chmod(self.root, 0o755)
        for sub in ("home", "config", "runtime", "bin", "folders", "logs"):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700)
            os.chown(path, self.uid, self.uid)
        self.home, self.config = os.path.join(self.root, "home"), os.path.join(self.root, "config")
        self.runtime, self.bin = os.path.join(self.root, "runtime"), os.path.join(self.root, "bin")
        self.folders, self.logs = os.path.join(self.root, "folders"), os.path.join(self.root, "logs")
        self.open_log = os.path.join(self.logs, "opens.log")
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(XDG_OPEN % self.open_log)
        os.chmod(opener, 0o755)
        self.bus_address = "unix:path=" + os.path.join(self.runtime, "bus")
        self.processes = []
        self.host = None
        self.shots = 0

    # -- processes -----------------------------------------------------------------------
    def base_env(self):
        env = {"PATH": self.bin + ":/usr/local/bin:/usr/bin:/bin", "HOME": self.home, "USER": "nobody" if self.uid else "root",
               "XDG_CONFIG_HOME": self.config, "XDG_RUNTIME_DIR": self.runtime, "LANG": "C.UTF-8",
               "DBUS_SESSION_BUS_ADDRESS": self.bus_address, "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
               "NO_AT_BRIDGE": "1"}
        return env

    def env(self, **extra):
        env = self.base_env()
        env.update(extra)
        return {k: v for k, v in env.items() if v is not None}

    def spawn(self, name, argv, env=None, log=True, pass_fds=()):
        out = open(os.path.join(self.logs, name + ".log"), "ab") if log else subprocess.DEVNULL
        if self.uid:
            argv = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid, "--clear-groups"] + argv
        process = subprocess.Popen(argv, env=env or self.env(), stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, cwd=self.home, pass_fds=pass_fds,
                                   preexec_fn=_die_with_parent)
        if log:
            out.close()
        process.log = os.path.join(self.logs, name + ".log")
        self.processes.append((name, process))
        return process

    def run(self, argv, env=None, check=True, timeout=20):
        if self.uid:
            argv = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid, "--clear-groups"] + list(argv)
        result = subprocess.run(argv, env=env or self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout, cwd=self.home)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (argv, result.stderr.decode(errors="replace").strip()))
        return result.stdout.decode("utf-8", "replace")

    @staticmethod
    def end(process, grace=3.0):
        vdesk.Session._end(process, grace)

    def read(self, path):
        try:
            with open(path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def start_bus(self):
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus_address])
        self.wait_for(lambda: os.path.exists(self.bus_address[len("unix:path="):]), 10, "the session bus")

    def __enter__(self):
        try:
            self.start_bus()
            self.start_server()
            if self.want_host:
                self.start_host()
        except BaseException:
            self.screenshot("start")
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        for _name, process in reversed(self.processes):
            self.end(process)
        self.processes = []
        self.cleanup()
        shutil.rmtree(self.root, ignore_errors=True)

    def cleanup(self):
        pass

    # -- the program ---------------------------------------------------------------------
    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM=self.platform, **extra)

    def start_vantrel(self, name="vantrel", **extra):
        return self.spawn(name, [self.vantrel], env=self.program_env(**extra))

    def write_settings(self, sections):
        folder = os.path.join(self.config, "Vantrel")
        os.makedirs(folder, exist_ok=True)
        os.chown(folder, self.uid, self.uid)
        path = os.path.join(folder, "Vantrel.ini")
        with open(path, "w", encoding="utf-8") as f:
            f.write(vdesk.ini_text(sections))
        os.chown(path, self.uid, self.uid)

    def make_folder(self, name):
        path = os.path.join(self.folders, name)
        os.makedirs(path, exist_ok=True)
        return path

    def opens(self):
        return [json.loads(line) for line in self.read(self.open_log).splitlines() if line.strip()]

    # -- the bus -------------------------------------------------------------------------
    def gdbus(self, *args, check=True):
        return self.run(["gdbus", "call", "--session"] + list(args), check=check)

    def registered_items(self):
        """The items the watcher knows, or None while no watcher is there."""
        out = self.gdbus("--dest", STATUS_NOTIFIER_WATCHER, "--object-path", "/StatusNotifierWatcher",
                         "--method", "org.freedesktop.DBus.Properties.Get", STATUS_NOTIFIER_WATCHER,
                         "RegisteredStatusNotifierItems", check=False)
        if not out.startswith("("):
            return None
        return re.findall(r"'([^']*)'", out)

    # -- looking and waiting -------------------------------------------------------------
    def wait_for(self, probe, timeout, what, interval=0.1, quiet=False):
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                message = "timed out after %ss waiting for %s" % (timeout, what)
                if quiet:
                    raise AssertionError(message)
                self.fail(message)
            time.sleep(interval)

    def screenshot(self, label):
        self.shots += 1
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, "%s-%s-%d.png" % (self.case, label, self.shots))
        try:
            self.grab(path)
        except Exception as error:  # a broken screen should not hide the real failure
            return "(no screenshot: %s)" % error
        return path

    def picture(self):
        """A picture of the whole screen, in the desktop's own folder."""
        self.shots += 1
        path = os.path.join(self.logs, "shot-%d.png" % self.shots)
        self.grab(path)
        return path

    def fail(self, message):
        raise CheckFailed("%s (screenshot: %s)" % (message, self.screenshot("failure")))

    def check(self, condition, message):
        if not condition:
            self.fail(message)

    def windows(self, pid=None):
        """The program's windows on the screen (of process pid, if given)."""
        raise NotImplementedError

    def task_bar_icon(self, window):
        """Whether a task bar finds the program's own icon for the window, and what it goes by.
        On Wayland a task bar knows a window only by its application id, which must name the
        desktop file (vantrel.desktop, whose Icon it draws); on X11 it draws the icon the
        window carries (_NET_WM_ICON)."""
        if self.platform == "wayland":
            return window.app_id == "vantrel", "application id %r (the desktop file is vantrel)" % window.app_id
        out = self.x11_property(window, "_NET_WM_ICON")
        return "_NET_WM_ICON(CARDINAL) =" in out, "no _NET_WM_ICON on the window"

    def x11_property(self, window, name):
        return self.run(["xprop", "-id", str(window.x11_id), name], env=self.program_env(), check=False)

    def tray_strip(self):
        """The part of the screen where the tray host draws its icons and nothing else."""
        raise NotImplementedError

    def icon(self):
        """Where the program's tray icon is drawn, or None."""
        if not self.host or self.host.poll() is not None:
            return None
        return changed_rect(self.picture(), crop=self.tray_strip())


class SwayDesktop(Desktop):
    """sway, headless, with waybar as the tray host; the program native on Wayland."""
    name = "sway"
    uid = NOBODY
    platform = "wayland"
    BAR = Rect(0, 0, WIDTH, 30)
    CONFIG = """output HEADLESS-1 resolution %dx%d position 0 0
default_border normal
focus_follows_mouse no
seat seat0 hide_cursor 0
""" % (WIDTH, HEIGHT)
    WAYBAR = {"layer": "top", "position": "top", "height": 30, "modules-left": [], "modules-center": [],
              "modules-right": ["tray"], "tray": {"icon-size": 22, "spacing": 8}}
    WAYBAR_STYLE = "* { font-family: sans-serif; font-size: 12px; min-height: 0; }\n" \
                   "window#waybar { background: #203040; }\n#tray { padding: 0 10px; }\n"

    def start_server(self):
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as f:
            f.write(self.CONFIG)
        env = self.env(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                       XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway")
        self.sway = self.spawn("sway", ["sway", "-c", config], env=env)
        self.wait_for(self._sockets, 15, "sway's sockets")
        self.fifo = os.path.join(self.runtime, "vinput")
        os.mkfifo(self.fifo, 0o600)
        os.chown(self.fifo, self.uid, self.uid)
        vinput = os.environ.get("VINPUT", "")
        if not os.access(vinput, os.X_OK):
            raise RuntimeError("VINPUT must name the built virtual pointer and keyboard")
        self.vinput = self.spawn("vinput", [vinput, self.fifo, str(WIDTH), str(HEIGHT)], env=self.wl_env())
        self.wait_for(lambda: "ready" in self.read(self.vinput.log), 10, "the virtual pointer")
        self.move(WIDTH - 5, HEIGHT - 5)

    def _sockets(self):
        ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        wl = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*")) if not p.endswith(".lock")]
        if ipc and wl:
            self.swaysock, self.wayland_display = ipc[0], os.path.basename(wl[0])
            return True
        return False

    def wl_env(self, **extra):
        return self.env(**dict(dict(WAYLAND_DISPLAY=self.wayland_display, SWAYSOCK=self.swaysock), **extra))

    def program_env(self, **extra):
        return self.wl_env(QT_QPA_PLATFORM=self.platform, XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway",
                           **extra)

    def start_host(self):
        config, style = os.path.join(self.root, "waybar.json"), os.path.join(self.root, "waybar.css")
        with open(config, "w") as f:
            json.dump(self.WAYBAR, f)
        with open(style, "w") as f:
            f.write(self.WAYBAR_STYLE)
        self.host = self.spawn("waybar", ["waybar", "-c", config, "-s", style], env=self.wl_env())
        self.wait_for(lambda: self.registered_items() is not None, 15, "waybar to own the StatusNotifierWatcher")

    def stop_host(self):
        self.end(self.host)
        self.host = None

    def tray_strip(self):
        return self.BAR

    def swaymsg(self, *args):
        return self.run(["swaymsg"] + list(args), env=self.wl_env())

    def tree(self):
        return json.loads(self.swaymsg("-r", "-t", "get_tree"))

    def windows(self, pid=None):
        found = []

        def walk(node):
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
            if node.get("type") in ("con", "floating_con") and node.get("pid") and not node.get("nodes"):
                if node["pid"] == pid if pid else self._is_program(node["pid"]):
                    r = node["rect"]
                    props = node.get("window_properties") or {}
                    app = node.get("app_id") or props.get("class") or ""
                    found.append(Win(node.get("name") or "", r["x"], r["y"], r["width"], r["height"],
                                     bool(node.get("focused")), app, node["id"]))
                    found[-1].x11_id = node.get("window")
        walk(self.tree())
        return found

    def _is_program(self, pid):
        try:
            return os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(self.vantrel)
        except OSError:
            return False

    def grab(self, path):
        tmp = os.path.join(self.runtime, "grab.png")
        self.run(["grim", tmp], env=self.wl_env())
        shutil.copyfile(tmp, path)

    # -- input ---------------------------------------------------------------------------
    def _vinput(self, line):
        done = self.read(self.vinput.log).count("ok ")
        with open(self.fifo, "w") as f:
            f.write(line + "\n")
        self.wait_for(lambda: self.read(self.vinput.log).count("ok ") > done, 10, "vinput to send %r" % line,
                      interval=0.02)

    def move(self, x, y):
        self._vinput("move %d %d" % (x, y))

    def click(self, x, y, button=1):
        self._vinput("click %d %d %d" % (x, y, button))

    def key(self, *names):
        for name in names:
            argv = ["wtype"]
            *mods, key = name.split("+")
            for m in mods:
                argv += ["-M", {"ctrl": "ctrl", "alt": "alt", "shift": "shift"}[m]]
            argv += ["-k", key] if len(key) > 1 else [key]
            for m in mods:
                argv += ["-m", m]
            self.run(argv, env=self.wl_env())
            time.sleep(0.05)

    def type(self, text):
        self.run(["wtype", "-d", "20", text], env=self.wl_env())

    def focus(self, window):
        self.swaymsg("[con_id=%d]" % window.id, "focus")

    def close_box(self, window):
        """The compositor's close (what the title bar's close does): sway's kill."""
        self.swaymsg("[con_id=%d]" % window.id, "kill")

    def start_foreign_window(self):
        """A window of another program, which takes the focus."""
        return self.spawn("other", ["weston-flower"], env=self.wl_env())


class XwaylandDesktop(SwayDesktop):
    """sway and waybar as above, the program on X11 through Xwayland."""
    name = "xwayland"
    platform = "xcb"

    def start_server(self):
        super().start_server()
        out = os.path.join(self.runtime, "display")
        self.swaymsg("exec", "echo $DISPLAY > %s" % out)
        self.display = self.wait_for(lambda: self.read(out).strip(), 10, "sway's Xwayland display")

    def program_env(self, **extra):
        return self.wl_env(QT_QPA_PLATFORM="xcb", DISPLAY=self.display, WAYLAND_DISPLAY=None,
                           XDG_SESSION_TYPE="x11", XDG_CURRENT_DESKTOP="sway", **extra)

    def start_foreign_window(self):
        return self.spawn("other", ["xmessage", "-geometry", "300x200", "another program"],
                          env=self.wl_env(DISPLAY=self.display))


class BareSwayDesktop(SwayDesktop):
    """sway with no tray host at all."""
    name = "sway-notray"
    has_host = False


DESKTOPS = {d.name: d for d in (SwayDesktop, XwaylandDesktop, BareSwayDesktop)}


class X11Desktop(Desktop):
    """An Xvfb screen with openbox; the program's windows are the window manager's clients."""
    platform = "xcb"
    SCREEN = "%dx%dx24" % (WIDTH, HEIGHT)

    def start_server(self):
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.SCREEN,
                                        "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        answer = b""
        deadline = time.monotonic() + 20
        while not answer.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                break
            answer += chunk
        os.close(read_end)
        if not answer.strip().isdigit():
            raise RuntimeError("Xvfb did not start: %s" % self.read(self.xvfb.log))
        self.display = ":" + answer.strip().decode()
        self.start_window_manager()

    def start_window_manager(self):
        self.spawn("openbox", ["openbox"])
        self.wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), 10,
                      "openbox to manage the screen")

    def env(self, **extra):
        return super().env(**dict(dict(DISPLAY=self.display if hasattr(self, "display") else None), **extra))

    def x(self, *argv, check=True):
        return self.run(list(argv), check=check)

    def grab(self, path):
        self.x("import", "-window", "root", path)

    def windows(self, pid=None):
        clients = re.findall(r"0x[0-9a-f]+", self.x("xprop", "-root", "_NET_CLIENT_LIST", check=False).split("=")[-1])
        active = self.x("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False).split("#")[-1].strip()
        found = []
        for wid in clients:
            props = self.x("xprop", "-id", wid, "_NET_WM_PID", "WM_CLASS", "_NET_WM_NAME", "_NET_WM_STATE",
                           check=False)
            m = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", props)
            if not m or (int(m.group(1)) != pid if pid else not self._is_program(int(m.group(1)))):
                continue
            if "_NET_WM_STATE_HIDDEN" in props:
                continue  # minimised
            info = self.x("xwininfo", "-id", wid, check=False)
            if "IsViewable" not in info:
                continue
            geo = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
            name = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
            klass = re.search(r'WM_CLASS\(STRING\) = "([^"]*)"', props)
            found.append(Win(name.group(1) if name else "", geo["Absolute upper-left X"], geo["Absolute upper-left Y"],
                             geo["Width"], geo["Height"], active != "0x0" and int(active, 16) == int(wid, 16),
                             klass.group(1) if klass else "", wid))
        return found

    def _is_program(self, pid):
        return SwayDesktop._is_program(self, pid)

    def move(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", str(x), str(y), "sleep", "0.05", "click", str(button))

    def key(self, *names):
        self.x("xdotool", "key", "--delay", "40", *names)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "20", text)

    def focus(self, window):
        self.x("xdotool", "windowactivate", window.id, check=False)

    def close_box(self, window):
        """The window manager's close: alt+F4 on the window."""
        self.focus(window)
        time.sleep(0.3)
        self.key("alt+F4")

    def start_foreign_window(self):
        return self.spawn("other", ["xmessage", "-geometry", "300x200+400+300", "another program"])


class XfceDesktop(X11Desktop):
    """The Xfce 4.18 panel with its notification area plugin, on X11 with openbox."""
    name = "xfce"
    STRIP = Rect(0, 0, WIDTH, 30)
    PANEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="false"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="icon-size" type="uint" value="22"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="background-rgba" type="array">
        <value type="double" value="0.125"/><value type="double" value="0.188"/>
        <value type="double" value="0.25"/><value type="double" value="1"/>
      </property>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
"""

    def start_host(self):
        folder = os.path.join(self.config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as f:
            f.write(self.PANEL)
        self.host = self.spawn("xfce4-panel", ["xfce4-panel", "--disable-wm-check"],
                               env=self.env(XDG_CURRENT_DESKTOP="XFCE"))
        self.wait_for(lambda: self.registered_items() is not None, 20, "the panel to own the StatusNotifierWatcher")

    def stop_host(self):
        self.end(self.host)
        self.host = None

    def tray_strip(self):
        return self.STRIP

    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM="xcb", XDG_CURRENT_DESKTOP="XFCE", XDG_SESSION_TYPE="x11", **extra)


DESKTOPS["xfce"] = XfceDesktop
