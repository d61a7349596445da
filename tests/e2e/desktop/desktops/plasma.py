# SPDX-License-Identifier: GPL-3.0-or-later
"""KDE Plasma 5.27 on Wayland, kwin_wayland nested in Xvfb."""

import json
import os
import re
import shutil
import sysconfig

from .common import HEIGHT, WIDTH, Rect, Win, changed_rect, chord
from .x11 import X11Desktop


# Lists KDE's windows (or its popups: menus) into kwin's own output, one JSON line each
# between two markers.
KWIN_WINDOWS = """
print("windows-begin %(tag)s");
for (const w of workspace.clientList()) {
    if (%(popups)s ? !w.popupWindow : (!w.normalWindow && !w.dialog)) continue;
    print(JSON.stringify({caption: w.caption, pid: w.pid, x: w.x, y: w.y, width: w.width, height: w.height,
                          active: workspace.activeClient === w, minimized: w.minimized,
                          desktopFileName: w.desktopFileName, resourceClass: String(w.resourceClass),
                          client: w.bufferGeometry}));
}
print("windows-end %(tag)s");
"""


def kde_libexec(program):
    """A program of KDE's libexec folder: Debian puts it under the architecture's own
    folder (/usr/lib/x86_64-linux-gnu/libexec, /usr/lib/aarch64-linux-gnu/libexec), whose
    name Debian's Python knows; other systems have /usr/libexec."""
    triplet = sysconfig.get_config_var("MULTIARCH")
    folders = (["/usr/lib/%s/libexec" % triplet] if triplet else []) + ["/usr/libexec"]
    for folder in folders:
        path = os.path.join(folder, program)
        if os.access(path, os.X_OK):
            return path
    return os.path.join(folders[0], program)  # so that the failure names where it looked first


class PlasmaDesktop(X11Desktop):
    """KDE Plasma 5.27 on Wayland: kwin_wayland nested in an Xvfb window (with Xwayland),
    kded5, the activity manager and plasmashell, whose panel holds the system tray."""

    title = "KDE Plasma 5.27 (Wayland)"
    name = "plasma"
    RECIPE = "KDE Plasma"  # the README's key for the tray menu
    QUICK_OPEN_RECIPE = "KDE Plasma"  # and for the quick-open window
    platform = "wayland"
    processors = 6
    # The panel's right end, without the clock.
    STRIP = Rect(700, HEIGHT - 44, WIDTH - 700 - 110, 44)
    CLOCKS = (Rect(WIDTH - 110, HEIGHT - 44, 110, 44),)
    SOCKET = "wayland-kde"

    def base_env(self):
        env = super().base_env()
        env.update(
            XDG_CURRENT_DESKTOP="KDE",
            KDE_FULL_SESSION="true",
            KDE_SESSION_VERSION="5",
            XDG_SESSION_TYPE="wayland",
            WAYLAND_DISPLAY=self.SOCKET,
            QT_QPA_PLATFORM="wayland",
            KWIN_COMPOSE="Q",
        )
        return env

    def start_window_manager(self):
        # Debian's kwin_wayland carries a file capability that a container refuses; a copy has none.
        shutil.copy("/usr/bin/kwin_wayland", os.path.join(self.bin, "kwin_wayland"))
        self.kwin = self.spawn(
            "kwin",
            [
                os.path.join(self.bin, "kwin_wayland"),
                "--x11-display",
                self.display,
                "--width",
                str(WIDTH),
                "--height",
                str(HEIGHT),
                "--socket",
                self.SOCKET,
                "--no-lockscreen",
                "--xwayland",
            ],
            env=self.env(QT_QPA_PLATFORM="xcb"),
        )
        self.wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.SOCKET)), 30, "kwin's socket")
        self.wait_for(
            lambda: "(<"
            in self.gdbus(
                "--dest",
                "org.kde.KWin",
                "--object-path",
                "/KWin",
                "--method",
                "org.freedesktop.DBus.Properties.Get",
                "org.kde.KWin",
                "showingDesktop",
                check=False,
            )
            or "()"
            == self.gdbus(
                "--dest",
                "org.kde.KWin",
                "--object-path",
                "/KWin",
                "--method",
                "org.kde.KWin.currentDesktop",
                check=False,
            ).strip()[:2],
            30,
            "kwin on the bus",
        )
        self.run(["kbuildsycoca5"], check=False, timeout=60)  # so that the shell finds the desktop file
        self.spawn("kded5", ["kded5"])
        self.spawn("kactivitymanagerd", [kde_libexec("kactivitymanagerd")])
        self.script_count = 0

        # A picture of the panel with no icon of ours, to find the icon by what changed.
        self.start_host()
        self.reference = self.picture()
        if self.want_host:
            self.want_host = False  # it is there already
        else:
            self.stop_host()

    def log_in_again(self):
        """A new login on the same screen and settings: kwin (with the global shortcuts it
        keeps), the daemons and the shell start again and read their settings anew."""
        for name in ("plasmashell", "kactivitymanagerd", "kded5", "kwin"):
            for entry in [e for e in self.processes if e[0] == name]:
                self.end(entry[1])
                self.processes.remove(entry)
        self.host = None
        self.want_host = True
        self.start_window_manager()

    def own_keys(self):
        """Every component's shortcuts, as the running kwin keeps them ("current,default,name", the
        keys of each field parted by tabs)."""
        shortcuts = self.read(os.path.join(self.config, "kglobalshortcutsrc"))
        self.check("[kwin]" in shortcuts, "kwin wrote no shortcuts to kglobalshortcutsrc")
        keys = set()
        for value in re.findall(r"^[^=\n]+=(.*)$", shortcuts, re.M):
            for spelled in "\t".join(value.split(",")[:2]).split("\t"):
                *modifiers, key = spelled.strip().split("+")
                if modifiers:
                    keys.add(chord(modifiers, key))
        return keys

    def start_host(self):
        self.host = self.spawn("plasmashell", ["plasmashell", "--no-respawn"])
        self.wait_for(lambda: self.registered_items() is not None, 60, "plasmashell to own the watcher")
        # The panel lays itself out, its own indicators coming one by one.
        self.settled_picture(crop=self.STRIP, still=2, timeout=30, what="plasmashell's panel to lay itself out")

    def icon(self):
        if not self.host or self.host.poll() is not None or not hasattr(self, "reference"):
            return None
        # The tray puts a new application's icon in front of its own indicators, which move
        # right to make room: the icon is the square at the left end of what changed.
        changed = changed_rect(self.picture(), reference=self.reference, crop=self.STRIP)
        return changed and Rect(changed.x, changed.y, changed.height, changed.height)

    def kwin_windows(self, popups=False):
        """KWin's own list of its windows, or of its popups, as dicts."""
        self.script_count += 1
        tag = "%d-%d" % (os.getpid(), self.script_count)
        path = os.path.join(self.logs, "windows-%s.js" % tag)
        with open(path, "w") as f:
            f.write(KWIN_WINDOWS % {"tag": tag, "popups": "true" if popups else "false"})
        out = self.gdbus(
            "--dest",
            "org.kde.KWin",
            "--object-path",
            "/Scripting",
            "--method",
            "org.kde.kwin.Scripting.loadScript",
            path,
            "windows-" + tag,
        )
        self.check(re.search(r"\(\d+,\)", out), "kwin did not load the window list script: %s" % out)
        self.gdbus("--dest", "org.kde.KWin", "--object-path", "/Scripting", "--method", "org.kde.kwin.Scripting.start")
        log = self.wait_for(
            lambda: "windows-end " + tag in self.read(self.kwin.log) and self.read(self.kwin.log),
            10,
            "kwin's window list",
        )
        self.gdbus(
            "--dest",
            "org.kde.KWin",
            "--object-path",
            "/Scripting",
            "--method",
            "org.kde.kwin.Scripting.unloadScript",
            "windows-" + tag,
            check=False,
        )
        block = log.split("windows-begin " + tag)[-1].split("windows-end " + tag)[0]
        return [json.loads(line[line.find("{") :]) for line in block.splitlines() if "{" in line]

    def windows(self, pid=None):
        found = []
        for w in self.kwin_windows():
            if w["minimized"] or (w["pid"] != pid if pid else not self._is_program(w["pid"])):
                continue
            found.append(
                Win(
                    w["caption"],
                    int(w["x"]),
                    int(w["y"]),
                    int(w["width"]),
                    int(w["height"]),
                    w["active"],
                    w["desktopFileName"] or w["resourceClass"],
                )
            )
            client = w.get("client") or {}
            # What the program draws, without the decoration kwin draws around it.
            found[-1].client = Rect(
                int(client.get("x", w["x"])),
                int(client.get("y", w["y"])),
                int(client.get("width", w["width"])),
                int(client.get("height", w["height"])),
            )
        return found

    # Plasma's own colour schemes, as System Settings applies them.
    COLOUR_SCHEMES = ("BreezeLight", "BreezeDark")

    def colour_scheme(self, name):
        """The colour scheme for programs started from now on."""
        self.run(["plasma-apply-colorscheme", name])

    def task_bar_icon(self, window):
        return window.app_id == "vantrel", "the task manager knows the window as %r, not vantrel" % window.app_id

    def open_second_submenu(self, menu):
        """Plasma's menus follow the keyboard (the nested pointer does not hover them). Where
        the submenu is, by KWin's own list of popups: the shell's popup other than the menu."""
        self.key("Down", "Down", "Right")

        def submenu():
            popups = [
                Rect(int(p["x"]), int(p["y"]), int(p["width"]), int(p["height"]))
                for p in self.kwin_windows(popups=True)
            ]
            others = [p for p in popups if (p.x, p.y) != (menu.x, menu.y) and p.height > 100]
            return others and others[0]

        return self.wait_for(submenu, 5, "a submenu in KWin's list of popups beside the menu %r" % menu, interval=0.3)

    def choose_preset_2c(self, menu):
        """A submenu opened with Right has its first entry selected: its entries were read
        before it opened."""
        self.open_second_submenu(menu)
        self.key("Down", "Down", "Return")

    def program_env(self, **extra):
        return self.env(**extra)

    def launch_show_window(self):
        """KRunner, Plasma's launcher, asked over its bus: it finds the entry's Show Window
        action by its name and starts it on Return."""
        before = self.picture()
        self.gdbus(
            "--dest", "org.kde.krunner", "--object-path", "/App", "--method", "org.kde.krunner.App.query", "Show Window"
        )
        top = Rect(0, 0, WIDTH, HEIGHT // 4)
        self.wait_for(
            lambda: (lambda r: r if r and r.height > 60 else None)(
                changed_rect(self.picture(), reference=before, crop=top)
            ),
            15,
            "KRunner with its matches",
            interval=0.5,
        )
        self.settled_picture(crop=top, still=0.5, what="KRunner's matches to settle")
        self.key("Return")

    def search(self, text):
        """KRunner (Alt+Space) with the letters typed, asked over its bus as a key would open it;
        once its matches are drawn."""
        before = self.picture()
        self.gdbus("--dest", "org.kde.krunner", "--object-path", "/App", "--method", "org.kde.krunner.App.query", text)
        top = Rect(0, 0, WIDTH, HEIGHT // 3)
        self.wait_for(
            lambda: (lambda r: r if r and r.height > 60 else None)(
                changed_rect(self.picture(), reference=before, crop=top)
            ),
            30,
            "KRunner with its matches",
            interval=0.5,
        )
        self.settled_picture(crop=top, still=1, what="every runner's matches drawn")

    def start_foreign_window(self):
        return self.spawn("other", ["weston-flower"])
