# SPDX-License-Identifier: GPL-3.0-or-later
"""What every desktop of the matrix shares: folders, bus, processes, pictures."""

import os
import re
import shutil
import subprocess
import time

import vdesk

# tests/e2e/desktop, where the harness and the drivers live
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOBODY = 65534
WIDTH, HEIGHT = 1280, 800
STATUS_NOTIFIER_WATCHER = "org.kde.StatusNotifierWatcher"

# Stands in for xdg-open: logs what it was asked to open.
XDG_OPEN = vdesk.XDG_OPEN
# The program as launchers find it on PATH: each launch is noted, with its arguments.
ON_PATH = """#!/bin/sh
echo "launch $*" >> %s
exec %s "$@"
"""


class Win:
    """A window of the program as the desktop sees it."""

    def __init__(self, title, x, y, width, height, focused, app_id="", ident=None):
        self.title, self.x, self.y, self.width, self.height = title, x, y, width, height
        self.focused, self.app_id, self.id = focused, app_id, ident
        self.x11_id = ident  # the X11 window, where there is one

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "%r %dx%d+%d+%d%s app_id=%r" % (
            self.title,
            self.width,
            self.height,
            self.x,
            self.y,
            " focused" if self.focused else "",
            self.app_id,
        )


# A key's modifiers as the desktops' settings spell them, by the names the drivers take.
MODIFIERS = {
    "mod4": "super",
    "super": "super",
    "meta": "super",
    "w": "super",
    "mod1": "alt",
    "alt": "alt",
    "a": "alt",
    "shift": "shift",
    "s": "shift",
    "control": "ctrl",
    "ctrl": "ctrl",
    "primary": "ctrl",
    "c": "ctrl",
}


def chord(modifiers, key):
    """A key with its modifiers as a set of names ({"super", "alt", "f"}), whatever the spelling and
    the order; None for a modifier no desktop here spells so."""
    names = [MODIFIERS.get(m.lower()) for m in modifiers if m]
    return None if None in names else frozenset(names) | {key.lower()}


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __eq__(self, other):
        return isinstance(other, Rect) and (self.x, self.y, self.width, self.height) == (
            other.x,
            other.y,
            other.width,
            other.height,
        )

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


def pixels(image, rect):
    """The pixels of rect in image, as rows of (red, green, blue)."""
    raw = subprocess.run(
        [
            "convert",
            image,
            "-crop",
            "%dx%d+%d+%d" % (rect.width, rect.height, rect.x, rect.y),
            "+repage",
            "-depth",
            "8",
            "rgb:-",
        ],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        timeout=30,
        check=True,
    ).stdout
    return [
        [tuple(raw[(y * rect.width + x) * 3 : (y * rect.width + x) * 3 + 3]) for x in range(rect.width)]
        for y in range(len(raw) // 3 // rect.width)
    ]


def luminance(rgb):
    """The relative luminance of a colour (the Web Content Accessibility Guidelines')."""

    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """From 1 (the same luminance) to 21 (black on white)."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def ink(rows, background=None):
    """The colour most of the pixels have (unless given), the pixel that stands out from it most
    (a text's or an icon's ink) and how much."""
    flat = [p for row in rows for p in row]
    if background is None:
        background = max(set(flat), key=flat.count)
    best = max(flat, key=lambda p: contrast(p, background))
    return background, best, contrast(best, background)


def first_drawn(rows, background):
    """Each entry of a list (a band of rows with anything drawn, on the list's own background),
    its first thing from the left: the pixels of the columns that differ from the background,
    up to the first column that does not (the icon before the text)."""
    drawn_rows = {y for y, row in enumerate(rows) if any(p != background for p in row)}
    bands, start = [], None
    for y in range(len(rows) + 1):
        if y in drawn_rows and start is None:
            start = y
        elif y not in drawn_rows and start is not None:
            bands.append((start, y))
            start = None
    found = []
    for top, bottom in bands:
        band = rows[top:bottom]
        if band[0][0] != background or band[-1][0] != background:
            continue  # on a selection's colour
        columns = [x for x in range(len(band[0])) if any(row[x] != background for row in band)]
        run = columns[:1]
        for x in columns[1:]:
            if x != run[-1] + 1:
                break
            run.append(x)
        if run:
            found.append([row[x] for row in band for x in run])
    return found


class StartedElsewhere:
    """A process the harness did not start, with what the cases ask of one they did."""

    def __init__(self, pid):
        self.pid, self.returncode = pid, None
        self.log = "/proc/%d/cmdline" % pid

    def poll(self):
        if os.path.exists("/proc/%d" % self.pid):
            return None
        self.returncode = -1
        return self.returncode


class Desktop(vdesk.Harness):
    """What every desktop of the matrix shares: folders, bus, processes, the program."""

    name = "desktop"
    uid = 0  # the user the whole desktop and the program run as
    platform = "xcb"  # the program's QT_QPA_PLATFORM
    has_host = True  # a tray host can be started
    LIMITS = {}  # case: why this desktop cannot show it
    NOTES = {}  # case: how the desktop is set up for it, where that is not its default
    PARTLY = {}  # case: the part of it this desktop cannot show (the case checks the rest)
    CLOCKS = ()  # what the desktop redraws by itself (its clock): no picture of a change counts them
    processors = 3  # what one case of it takes of the machine, for ctest
    poll_interval = 0.1  # how often wait_for looks, unless told
    # log_in(): the desktop's own session starter, which starts what ~/.config/autostart names

    def __init__(self, vantrel, artifacts, case, host=True):
        super().__init__(vantrel, artifacts, case, "vantrel-%s-" % self.name)
        self.want_host = host and self.has_host
        os.chmod(self.root, 0o755)
        for sub in ("home", "config", "runtime", "bin", "folders", "logs"):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700)
            self.own(path)
        self.home, self.config = os.path.join(self.root, "home"), os.path.join(self.root, "config")
        self.runtime, self.bin = os.path.join(self.root, "runtime"), os.path.join(self.root, "bin")
        self.folders, self.logs = os.path.join(self.root, "folders"), os.path.join(self.root, "logs")
        self.open_log = os.path.join(self.logs, "opens.log")
        # The program's desktop file and icons, as a package installs them, in the user's own data
        # folder, which the desktops look in first: a panel that looks the tray icon's name up
        # draws the one-colour icon here as it would the installed one, so a case gives the same
        # result whether the package is installed on the machine or not.
        resources = os.path.join(HERE, "..", "..", "..", "src", "resources")
        for source, folder in (
            ("vantrel.desktop", "applications"),
            ("icons/vantrel.svg", "icons/hicolor/scalable/apps"),
            ("icons/vantrel-symbolic.svg", "icons/hicolor/symbolic/apps"),
        ):
            target = os.path.join(self.home, ".local", "share", folder)
            os.makedirs(target)
            shutil.copy(os.path.join(resources, source), target)
        self.data = self.install_search_files(os.path.join(HERE, "..", "..", "..", "src", "search"))
        for top, dirs, files in [*os.walk(os.path.join(self.home, ".local")), *os.walk(self.data)]:
            for name in [top] + [os.path.join(top, f) for f in dirs + files]:
                self.own(name)
        # Installed, the program is on PATH: a desktop file whose command is not is ignored.
        self.launch_log = os.path.join(self.logs, "launches.log")
        self.put_on_path("vantrel", ON_PATH % (self.launch_log, os.path.realpath(vantrel)))
        self.put_on_path("xdg-open", XDG_OPEN % self.open_log)
        self.bus_address = "unix:path=" + os.path.join(self.runtime, "bus")
        self.host = None

    def install_search_files(self, source):
        """The desktops' searches as the package installs them (GNOME Shell's provider, KRunner's
        plugin, the bus's service files, which start the program on PATH), in a data folder of
        their own ahead of the system's; its path."""
        data = os.path.join(self.root, "share")
        for name, folder in (
            ("vantrel-search-provider.ini", "gnome-shell/search-providers"),
            ("vantrel-krunner.desktop", "krunner/dbusplugins"),
        ):
            os.makedirs(os.path.join(data, folder))
            shutil.copy(os.path.join(source, name), os.path.join(data, folder))
        os.makedirs(os.path.join(data, "dbus-1", "services"))
        for name in ("org.vantrel.vantrel.SearchProvider", "org.vantrel.vantrel.Runner"):
            with open(os.path.join(source, "dbus", name + ".service.in")) as f:
                text = f.read().replace("@CMAKE_INSTALL_FULL_BINDIR@", self.bin)
            with open(os.path.join(data, "dbus-1", "services", name + ".service"), "w") as f:
                f.write(text)
        return data

    # -- processes -----------------------------------------------------------------------
    def base_env(self):
        env = {
            "PATH": self.bin + ":/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "USER": "nobody" if self.uid else "root",
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
            "XDG_DATA_DIRS": self.data + ":/usr/local/share:/usr/share",
            "NO_AT_BRIDGE": "1",
        }
        return env

    def env(self, **extra):
        env = self.base_env()
        env.update(extra)
        return {k: v for k, v in env.items() if v is not None}

    def spawn(self, name, argv, env=None, log=True, pass_fds=()):
        path = os.path.join(self.logs, name + ".log")
        if self.uid:
            argv = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid, "--clear-groups"] + argv
        process = self.start_process(
            name,
            argv,
            path if log else None,
            append=True,
            env=env or self.env(),
            stdin=subprocess.DEVNULL,
            cwd=self.home,
            pass_fds=pass_fds,
        )
        process.log = path
        return process

    def run(self, argv, env=None, check=True, timeout=20):
        if self.uid:
            argv = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid, "--clear-groups"] + list(argv)
        return self.command_output(argv, argv, check, env=env or self.env(), timeout=timeout, cwd=self.home)

    def own(self, path):
        os.chown(path, self.uid, self.uid)

    def start_bus(self):
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus_address])
        self.wait_for(lambda: os.path.exists(self.bus_address[len("unix:path=") :]), 10, "the session bus")

    def start_desktop(self):
        self.start_bus()
        self.start_server()
        if self.want_host:
            self.start_host()

    def failed_to_start(self):
        self.screenshot("start")
        self.print_logs(lambda name: True)

    def print_logs(self, wanted):
        """The end of what each process of ours whose name is wanted printed."""
        for name, process in self.processes:
            if wanted(name):
                print("--- %s (%s) said:\n%s" % (name, process.poll(), self.read(process.log)[-3000:]))

    # -- the program ---------------------------------------------------------------------
    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM=self.platform, **extra)

    def start_vantrel(self, name="vantrel", **extra):
        return self.spawn(name, [self.vantrel], env=self.program_env(**extra))

    def start_vantrel_from_launcher(self, name):
        """The program started again as a person does, from the desktop's launcher. On Wayland
        a launcher hands what it starts an activation token for the key pressed in it: vlaunch
        maps a window of its own, takes the focus, gets Return pressed in it and asks the
        compositor for a token for that key press, then starts the program with it. On X11
        the program needs nothing from its launcher. The process it returns knows when the
        person launched it (`launched`, of time.monotonic())."""
        if self.platform != "wayland":
            launched = time.monotonic()
            process = self.start_vantrel(name=name)
            process.launched = launched
            return process
        vlaunch = os.environ.get("VLAUNCH", "")
        if not os.access(vlaunch, os.X_OK):
            raise RuntimeError("VLAUNCH must name the built launcher")
        launcher = self.spawn(name, [vlaunch, "--", self.vantrel], env=self.program_env())
        self.wait_for(
            lambda: "focused" in self.read(launcher.log) or launcher.poll() is not None,
            10,
            "the launcher's window to have the keyboard focus",
        )
        launcher.launched = time.monotonic()
        self.key("Return")
        return launcher

    def launches(self):
        """The programs launchers started from PATH, as their argument lists."""
        return [line.split()[1:] for line in self.read(self.launch_log).splitlines()]

    @property
    def menu_entry(self):
        return os.path.join(self.home, ".local", "share", "applications", "vantrel.desktop")

    def launch_show_window(self):
        """The menu entry started from the desktop's launcher as a person starts it: where the
        desktop has no launcher of its own, with `gio launch`, which reads the entry as the
        launchers on such desktops do (and starts its main command, which shows the running
        program's window as Show Window does). Launchers hand the program an activation token
        only for an entry that says StartupNotify=true."""
        self.spawn("launcher", ["gio", "launch", self.menu_entry], env=self.program_env())

    def autostart(self):
        """The program started at every login by a copy of its menu entry in the autostart
        folder, made by hand (as the README said before Start at Login)."""
        folder = os.path.join(self.config, "autostart")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.path.join(self.home, ".local", "share", "applications", "vantrel.desktop"), folder)
        for path in (folder, os.path.join(folder, "vantrel.desktop")):
            self.own(path)

    def program_process(self):
        """The program's process that this desktop started itself (a login's), or None: the
        program running in this desktop's runtime folder, not another case's."""
        ours = ("XDG_RUNTIME_DIR=%s" % self.runtime).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or not self._is_program(int(entry)):
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if ours in f.read().split(b"\0"):
                        return StartedElsewhere(int(entry))
            except OSError:
                continue  # gone meanwhile
        return None

    def start_key_daemon(self):
        """What binds the desktop's own keys to commands, where a session would start it and the
        harness does not."""

    def follow_key_recipe(self, commands):
        """A README recipe for a key, followed as written: commands typed in the user's shell."""
        self.run(["sh", "-e", "-c", commands])

    def own_keys(self):
        """The keys the desktop binds to something of its own as it comes, each as a chord()."""
        raise NotImplementedError

    def desktop_key(self, *names):
        """Keys for the desktop's own shortcuts (the same as for the program's windows but where
        those go another way)."""
        self.key(*names)

    # -- the bus -------------------------------------------------------------------------
    def gdbus(self, *args, check=True):
        return self.run(["gdbus", "call", "--session"] + list(args), check=check)

    def registered_items(self):
        """The items the watcher knows, or None while no watcher is there."""
        out = self.gdbus(
            "--dest",
            STATUS_NOTIFIER_WATCHER,
            "--object-path",
            "/StatusNotifierWatcher",
            "--method",
            "org.freedesktop.DBus.Properties.Get",
            STATUS_NOTIFIER_WATCHER,
            "RegisteredStatusNotifierItems",
            check=False,
        )
        if not out.startswith("("):
            return None
        return re.findall(r"'([^']*)'", out)

    def bus_names(self, group=None):
        """The well-known names on the session bus (of the processes of the process group, if
        given: a process the harness started and those it started)."""

        def bus(method, *args):
            return self.gdbus(
                "--dest",
                "org.freedesktop.DBus",
                "--object-path",
                "/org/freedesktop/DBus",
                "--method",
                "org.freedesktop.DBus." + method,
                *args,
                check=False,
            )

        def in_group(name):
            pid = re.match(r"\(uint32 (\d+),\)", bus("GetConnectionUnixProcessID", name))
            try:
                return pid is not None and os.getpgid(int(pid.group(1))) == group
            except ProcessLookupError:
                return False

        names = [n for n in re.findall(r"'([^']*)'", bus("ListNames")) if not n.startswith(":")]
        return names if group is None else [n for n in names if in_group(n)]

    # -- looking -------------------------------------------------------------------------
    def picture(self):
        """A picture of the whole screen, in the desktop's own folder."""
        self.shots += 1
        path = os.path.join(self.logs, "shot-%d.png" % self.shots)
        self.grab(path)
        return path

    def settled_picture(self, crop=None, ignore=(), still=0.3, timeout=10, what="the screen to hold still"):
        """A picture of the screen once crop of it (all of it, unless given) has looked the same
        for still seconds, leaving out the ignore rectangles and the desktop's clocks: what was
        being drawn (a menu fading in, a panel laying itself out, a list filling) is drawn. Its
        path."""
        ignore = list(ignore) + list(self.CLOCKS)
        looks = [(time.monotonic(), self.picture())]

        def held():
            shot = self.picture()
            if changed_rect(shot, reference=looks[-1][1], crop=crop, ignore=ignore):
                looks.append((time.monotonic(), shot))
                return None
            return shot if time.monotonic() - looks[-1][0] >= still else None

        return self.wait_for(held, timeout, what + " (%s)" % (crop or "the whole screen"), interval=0.1)

    def show_failure(self):
        self.print_logs(lambda name: name.startswith("vantrel") or name in ("second", "third", "gnome-shell"))

    def _is_program(self, pid):
        """Whether process pid runs the program under test."""
        try:
            return os.path.realpath("/proc/%d/exe" % pid) == os.path.realpath(self.vantrel)
        except OSError:
            return False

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

    def open_second_submenu(self, menu):
        """In the open tray menu, with the pointer as a person would, the second submenu; where
        it is drawn. Rows are found from the menu's height: ten submenus, Help, Configure and
        Exit, with two separators worth about a row together. A submenu is looked for on either
        side of the menu, where it was drawn whole or in part."""
        row = menu.height / 13.6
        before = self.picture()
        self.move(menu.x + 40, int(menu.y + row * 1.5))
        sides = [Rect(0, 0, menu.x, HEIGHT), Rect(menu.x + menu.width, 0, WIDTH - menu.x - menu.width, HEIGHT)]

        last = []

        def submenu():
            """The submenu once it is drawn whole: the same in two looks in a row."""
            after = self.picture()
            found = [changed_rect(after, reference=before, crop=side) for side in sides if side.width > 0]
            found = [rect for rect in found if rect and rect.height > 100]
            last.append(found and found[0])
            return last[-1] if len(last) > 1 and last[-1] and last[-1] == last[-2] else None

        return self.wait_for(submenu, 5, "a submenu beside the menu %r" % menu, interval=0.2)

    def choose_preset_2c(self, menu):
        """In the open tray menu: the second submenu, then its third of eight entries."""
        sub = self.open_second_submenu(menu)
        self.click(sub.x + 40, int(sub.y + sub.height / 8 * 2.5))

    def stop_host(self):
        """Ends the tray host; once the names it had on the bus (its host's, a watcher) are gone."""
        names = self.bus_names(group=self.host.pid)
        self.end(self.host)
        self.host = None
        self.wait_for(
            lambda: not set(names) & set(self.bus_names()), 10, "the ended tray host's %s to leave the bus" % names
        )

    def tray_strip(self):
        """The part of the screen where the tray host draws its icons and nothing else."""
        return self.STRIP

    def icon(self):
        """Where the program's tray icon is drawn, or None."""
        if not self.host or self.host.poll() is not None:
            return None
        return changed_rect(self.picture(), crop=self.tray_strip())


# A host that draws the item's own menu on every right click never asks the program, so
# the program cannot keep the presets out of it while its window is shown.
DRAWS_MENU = "the host draws the item's menu on every right click, the window shown or not"
