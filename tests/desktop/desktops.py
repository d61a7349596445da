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
        # The program's desktop file and icon, as a package installs them, in the user's own data folder.
        resources = os.path.join(HERE, "..", "..", "src", "resources")
        for source, folder in (("vantrel.desktop", "applications"),
                               ("icons/vantrel.svg", "icons/hicolor/scalable/apps")):
            target = os.path.join(self.home, ".local", "share", folder)
            os.makedirs(target)
            shutil.copy(os.path.join(resources, source), target)
        for top, dirs, files in os.walk(os.path.join(self.home, ".local")):
            for name in [top] + [os.path.join(top, f) for f in dirs + files]:
                os.chown(name, self.uid, self.uid)
        # Installed, the program is on PATH: a desktop file whose command is not is ignored.
        os.symlink(os.path.realpath(vantrel), os.path.join(self.bin, "vantrel"))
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
            for name, process in self.processes:
                print("--- %s (%s) said:\n%s" % (name, process.poll(), self.read(process.log)[-3000:]))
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
        shot = self.screenshot("failure")
        for name, process in self.processes:
            if name.startswith("vantrel") or name in ("second", "third"):
                print("--- %s (%s) said:\n%s" % (name, process.poll(), self.read(process.log)[-3000:]))
        raise CheckFailed("%s (screenshot: %s)" % (message, shot))

    def check(self, condition, message):
        if not condition:
            self.fail(message)

    def windows(self, pid=None):
        """The program's windows on the screen (of process pid, if given)."""
        raise NotImplementedError

    def activate(self, x, y):
        """What the host takes for "activate" on its icon: a left click on most."""
        self.click(x, y)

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

    def choose_preset_2c(self, menu):
        """In the open tray menu, with the pointer as a person would: the second submenu, then
        its third entry. Rows are found from the menu's height: ten submenus, Help, Configure
        and Exit, with two separators worth about a row together; eight entries below."""
        row = menu.height / 13.6
        before = self.picture()
        self.move(menu.x + 40, int(menu.y + row * 1.5))
        sides = [Rect(0, 0, menu.x, HEIGHT),
                 Rect(menu.x + menu.width, 0, WIDTH - menu.x - menu.width, HEIGHT)]

        def submenu():
            after = self.picture()
            found = [changed_rect(after, reference=before, crop=side) for side in sides if side.width > 0]
            found = [rect for rect in found if rect and rect.height > 100]
            return found and found[0]
        time.sleep(0.5)
        sub = self.wait_for(submenu, 5, "a submenu beside the menu %r" % menu, interval=0.3)
        self.click(sub.x + 40, int(sub.y + sub.height / 8 * 2.5))

    def tray_strip(self):
        """The part of the screen where the tray host draws its icons and nothing else."""
        raise NotImplementedError

    def icon(self):
        """Where the program's tray icon is drawn, or None."""
        if not self.host or self.host.poll() is not None:
            return None
        return changed_rect(self.picture(), crop=self.tray_strip())


# A host that draws the item's own menu on every right click never asks the program, so
# the program cannot keep the presets out of it while its window is shown.
DRAWS_MENU = "the host draws the item's menu on every right click, the window shown or not"


class SwayDesktop(Desktop):
    """sway, headless, with waybar as the tray host; the program native on Wayland."""
    title = "sway + waybar (Wayland)"
    name = "sway"
    LIMITS = {"test_right_click_while_shown_offers_no_presets": DRAWS_MENU}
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
    title = "sway + waybar, program on Xwayland"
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

    LIMITS = dict(SwayDesktop.LIMITS, test_second_launch_brings_an_unfocused_window_forward=
                  "sway turns an X11 program's request to activate its window into an urgency hint "
                  "(its default focus_on_window_activation)")

    def start_foreign_window(self):
        return self.spawn("other", ["xmessage", "-geometry", "300x200", "another program"],
                          env=self.wl_env(DISPLAY=self.display))

    def key(self, *names):
        """Keys for the program's windows, through Xwayland's own test extension: a Wayland
        virtual keyboard's modifiers do not reach X11 clients reliably."""
        self.run(["xdotool", "key", "--delay", "40"] + list(names), env=self.wl_env(DISPLAY=self.display))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "20", text], env=self.wl_env(DISPLAY=self.display))


class BareSwayDesktop(SwayDesktop):
    """sway with no tray host at all."""
    title = "sway, no tray"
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
    title = "Xfce 4.18 panel (X11)"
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


class TrayerDesktop(X11Desktop):
    """openbox with trayer: an X11 tray (XEmbed) and no StatusNotifierWatcher on the bus."""
    title = "openbox + trayer (X11, XEmbed)"
    name = "trayer"
    STRIP = Rect(WIDTH - 100, 0, 100, 24)

    def start_host(self):
        self.host = self.spawn("trayer", vdesk.TRAYER)
        self.wait_for(lambda: "trayer" in self.x("xwininfo", "-root", "-tree", check=False), 10, "trayer's panel")
        time.sleep(0.5)

    def stop_host(self):
        self.end(self.host)
        self.host = None

    def tray_strip(self):
        return self.STRIP

    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM="xcb", XDG_SESSION_TYPE="x11", **extra)


DESKTOPS["trayer"] = TrayerDesktop
DESKTOPS["xfce"] = XfceDesktop


class GnomeDesktop(Desktop):
    """GNOME Shell 43, headless, with its AppIndicator extension as the tray host; the
    program native on Wayland. The shell runs as root; a second bus stands in for the
    system bus (the shell aborts on the container's own seat folder otherwise)."""
    title = "GNOME 43 + AppIndicator (Wayland)"
    name = "gnome"
    LIMITS = {"test_right_click_while_shown_offers_no_presets": DRAWS_MENU}
    platform = "wayland"
    processors = 4
    EXTENSION = "ubuntu-appindicators@ubuntu.com"
    # The right half of the top bar, without the clock (it changes by the minute).
    STRIP = Rect(720, 0, WIDTH - 720, 32)
    KEYSYMS = {"Return": 0xff0d, "Escape": 0xff1b, "Down": 0xff54, "Up": 0xff52, "Right": 0xff53, "Left": 0xff51,
               "Tab": 0xff09, "alt": 0xffe9, "ctrl": 0xffe3, "F4": 0xffc1, "space": 0x20}

    def base_env(self):
        env = super().base_env()
        env.update(GSETTINGS_BACKEND="keyfile", XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME",
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(self.runtime, "system_bus"),
                   WAYLAND_DISPLAY="wayland-vantrel")
        return env

    def gsettings(self, *args):
        self.run(["gsettings", "set"] + list(args))

    def start_server(self):
        self.spawn("system-bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                  "--address=" + self.env()["DBUS_SYSTEM_BUS_ADDRESS"]])
        self.gsettings("org.gnome.shell", "enabled-extensions",
                       "['%s']" % self.EXTENSION if self.want_host else "[]")
        self.gsettings("org.gnome.shell", "disable-user-extensions", "false")
        self.gsettings("org.gnome.desktop.interface", "enable-hot-corners", "false")
        self.gsettings("org.gnome.desktop.interface", "enable-animations", "false")
        self.want_host = False  # the shell has it already, or gets it later
        self.shell = self.spawn("gnome-shell", ["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                                "%dx%d" % (WIDTH, HEIGHT), "--wayland-display=wayland-vantrel"])
        self.wait_for(lambda: "(<" in self.gdbus("--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                                                  "--method", "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell",
                                                  "OverviewActive", check=False), 30, "GNOME Shell on the bus")
        self.fifo = os.path.join(self.runtime, "drive")
        os.mkfifo(self.fifo, 0o600)
        self.drive = self.spawn("drive", ["/usr/bin/python3", os.path.join(HERE, "gnome_drive.py"), self.fifo,
                                          str(HEIGHT)])
        self.wait_for(lambda: "ready" in self.read(self.drive.log), 20, "the remote desktop session")
        time.sleep(1)  # the session's indicator settles into the top bar
        self.key("Escape")  # the shell starts in the overview
        time.sleep(1)
        self.reference = self.picture()
        if self.enabled():
            self.host = self.shell
            self.wait_for(lambda: self.registered_items() is not None, 20, "the extension to own the watcher")

    def enabled(self):
        return self.EXTENSION in self.run(["gsettings", "get", "org.gnome.shell", "enabled-extensions"])

    def start_host(self):
        self.gsettings("org.gnome.shell", "enabled-extensions", "['%s']" % self.EXTENSION)
        self.wait_for(lambda: self.registered_items() is not None, 20, "the extension to own the watcher")
        self.host = self.shell

    def stop_host(self):
        self.gsettings("org.gnome.shell", "enabled-extensions", "[]")
        self.wait_for(lambda: self.registered_items() is None, 20, "the extension to let the watcher go")
        self.host = None

    def tray_strip(self):
        return self.STRIP

    def icon(self):
        if not self.host:
            return None
        return changed_rect(self.picture(), reference=self.reference, crop=self.STRIP)

    def _drive(self, line):
        done = self.read(self.drive.log).count("\n")
        with open(self.fifo, "w") as f:
            f.write(line + "\n")
        answer = self.wait_for(lambda: self.read(self.drive.log).splitlines()[done:], 20, "the shell to do %r" % line,
                               interval=0.02)
        if answer[0].startswith("error"):
            raise RuntimeError(answer[0])

    def grab(self, path):
        tmp = os.path.join(self.runtime, "grab.png")
        self._drive("shot " + tmp)
        shutil.copyfile(tmp, path)

    def windows(self, pid=None):
        out = os.path.join(self.runtime, "windows.json")
        self._drive("windows " + out)
        with open(out) as f:
            shell_windows = json.load(f)
        found = []
        for _id, props in shell_windows.items():
            if props.get("is-hidden"):
                continue
            wm_class = props.get("wm-class", "")
            if pid is None and wm_class not in ("vantrel", "Vantrel"):
                continue
            if pid is not None and props.get("pid", pid) != pid and wm_class not in ("vantrel", "Vantrel"):
                continue
            found.append(Win(props.get("title", ""), props.get("x", -1), props.get("y", -1), props.get("width", 0),
                             props.get("height", 0), bool(props.get("has-focus")), props.get("app-id", ""), _id))
        return found

    def move(self, x, y):
        self._drive("move %d %d" % (x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        self._drive("click %d" % button)

    def activate(self, x, y):
        """The extension opens the item's menu on a left click and activates on a double click."""
        self.move(x, y)
        self._drive("click 1")
        self._drive("click 1")

    def choose_preset_2c(self, menu):
        """The shell opens a submenu inside the menu, below its entry: a click on the second
        entry opens it, its third entry is then three rows further down."""
        row = menu.height / 13.6
        self.click(menu.x + 60, int(menu.y + row * 1.5))
        time.sleep(1)
        self.click(menu.x + 60, int(menu.y + row * 4.5))

    def key(self, *names):
        for name in names:
            *mods, key = [self.KEYSYMS[k] if len(k) > 1 else ord(k) for k in name.split("+")]
            for k in mods:
                self._drive("keydown %d" % k)
            self._drive("key %d" % key)
            for k in reversed(mods):
                self._drive("keyup %d" % k)
            time.sleep(0.05)

    def type(self, text):
        self.key(*text)

    def close_box(self, window):
        """The window's close: alt+F4 (the shell has no other way in without positions)."""
        self.key("alt+F4")

    def task_bar_icon(self, window):
        # The dash finds the icon through the desktop file the window's id names.
        return window.app_id == "vantrel.desktop", "the shell matched the window to %r, not vantrel.desktop" \
            % window.app_id

    def start_foreign_window(self):
        return self.spawn("other", ["weston-flower"], env=self.env())


class BareGnomeDesktop(GnomeDesktop):
    """GNOME Shell as it comes: no tray at all."""
    title = "GNOME 43, no tray"
    name = "gnome-notray"
    has_host = False


DESKTOPS["gnome"] = GnomeDesktop
DESKTOPS["gnome-notray"] = BareGnomeDesktop


# Lists KDE's windows into kwin's own output, one JSON line each between two markers.
KWIN_WINDOWS = """
print("windows-begin %(tag)s");
for (const w of workspace.clientList()) {
    if (!w.normalWindow && !w.dialog) continue;
    print(JSON.stringify({caption: w.caption, pid: w.pid, x: w.x, y: w.y, width: w.width, height: w.height,
                          active: workspace.activeClient === w, minimized: w.minimized,
                          desktopFileName: w.desktopFileName, resourceClass: String(w.resourceClass)}));
}
print("windows-end %(tag)s");
"""


class PlasmaDesktop(X11Desktop):
    """KDE Plasma 5.27 on Wayland: kwin_wayland nested in an Xvfb window (with Xwayland),
    kded5, the activity manager and plasmashell, whose panel holds the system tray."""
    title = "KDE Plasma 5.27 (Wayland)"
    name = "plasma"
    platform = "wayland"
    processors = 6
    # The panel's right end, without the clock.
    STRIP = Rect(700, HEIGHT - 44, WIDTH - 700 - 110, 44)
    SOCKET = "wayland-kde"

    def base_env(self):
        env = super().base_env()
        env.update(XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5",
                   XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=self.SOCKET, QT_QPA_PLATFORM="wayland",
                   KWIN_COMPOSE="Q")
        return env

    def start_window_manager(self):
        # Debian's kwin_wayland carries a file capability that a container refuses; a copy has none.
        shutil.copy("/usr/bin/kwin_wayland", os.path.join(self.bin, "kwin_wayland"))
        self.kwin = self.spawn("kwin", [os.path.join(self.bin, "kwin_wayland"), "--x11-display", self.display,
                                        "--width", str(WIDTH), "--height", str(HEIGHT), "--socket", self.SOCKET,
                                        "--no-lockscreen", "--xwayland"], env=self.env(QT_QPA_PLATFORM="xcb"))
        self.wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.SOCKET)), 30, "kwin's socket")
        self.wait_for(lambda: "(<" in self.gdbus("--dest", "org.kde.KWin", "--object-path", "/KWin", "--method",
                                                  "org.freedesktop.DBus.Properties.Get", "org.kde.KWin",
                                                  "showingDesktop", check=False) or
                      "()" == self.gdbus("--dest", "org.kde.KWin", "--object-path", "/KWin", "--method",
                                         "org.kde.KWin.currentDesktop", check=False).strip()[:2], 30, "kwin on the bus")
        self.run(["kbuildsycoca5"], check=False, timeout=60)  # so that the shell finds the desktop file
        self.spawn("kded5", ["kded5"])
        self.spawn("kactivitymanagerd", ["/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"])
        self.script_count = 0

        # A picture of the panel with no icon of ours, to find the icon by what changed.
        self.start_host()
        self.reference = self.picture()
        if self.want_host:
            self.want_host = False  # it is there already
        else:
            self.stop_host()

    def start_host(self):
        self.host = self.spawn("plasmashell", ["plasmashell", "--no-respawn"])
        self.wait_for(lambda: self.registered_items() is not None, 60, "plasmashell to own the watcher")
        time.sleep(4)  # the panel lays itself out

    def stop_host(self):
        self.end(self.host)
        self.host = None

    def tray_strip(self):
        return self.STRIP

    def icon(self):
        if not self.host or self.host.poll() is not None or not hasattr(self, "reference"):
            return None
        # The tray puts a new application's icon in front of its own indicators, which move
        # right to make room: the icon is the square at the left end of what changed.
        changed = changed_rect(self.picture(), reference=self.reference, crop=self.STRIP)
        return changed and Rect(changed.x, changed.y, changed.height, changed.height)

    def windows(self, pid=None):
        self.script_count += 1
        tag = "%d-%d" % (os.getpid(), self.script_count)
        path = os.path.join(self.logs, "windows-%s.js" % tag)
        with open(path, "w") as f:
            f.write(KWIN_WINDOWS % {"tag": tag})
        out = self.gdbus("--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method",
                         "org.kde.kwin.Scripting.loadScript", path, "windows-" + tag)
        self.check(re.search(r"\(\d+,\)", out), "kwin did not load the window list script: %s" % out)
        self.gdbus("--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method", "org.kde.kwin.Scripting.start")
        log = self.wait_for(lambda: "windows-end " + tag in self.read(self.kwin.log) and self.read(self.kwin.log), 10,
                            "kwin's window list")
        self.gdbus("--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method",
                   "org.kde.kwin.Scripting.unloadScript", "windows-" + tag, check=False)
        block = log.split("windows-begin " + tag)[-1].split("windows-end " + tag)[0]
        found = []
        for line in block.splitlines():
            line = line[line.find("{"):] if "{" in line else ""
            if not line:
                continue
            w = json.loads(line)
            if w["minimized"] or (w["pid"] != pid if pid else not self._is_program(w["pid"])):
                continue
            found.append(Win(w["caption"], int(w["x"]), int(w["y"]), int(w["width"]), int(w["height"]), w["active"],
                             w["desktopFileName"] or w["resourceClass"]))
        return found

    def task_bar_icon(self, window):
        return window.app_id == "vantrel", "the task manager knows the window as %r, not vantrel" % window.app_id

    def choose_preset_2c(self, menu):
        """Plasma's menus follow the keyboard (the nested pointer does not hover them); a submenu
        opened with Right has no entry selected yet."""
        self.key("Down", "Down", "Right", "Down", "Down", "Down", "Return")

    def program_env(self, **extra):
        return self.env(**extra)

    def start_foreign_window(self):
        return self.spawn("other", ["weston-flower"])


DESKTOPS["plasma"] = PlasmaDesktop

# In the order the README's table shows them.
DESKTOPS = {name: DESKTOPS[name] for name in ("trayer", "xfce", "sway", "xwayland", "plasma", "gnome", "sway-notray",
                                              "gnome-notray")}
