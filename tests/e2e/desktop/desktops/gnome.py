# SPDX-License-Identifier: GPL-3.0-or-later
"""GNOME Shell 43, headless, with and without its AppIndicator extension."""

import json
import os
import re
import shutil
import time

from .common import DRAWS_MENU, HEIGHT, HERE, WIDTH, Desktop, Rect, Win, changed_rect, chord


class GnomeDesktop(Desktop):
    """GNOME Shell 43, headless, with its AppIndicator extension as the tray host; the
    program native on Wayland. The shell runs as root; a second bus stands in for the
    system bus (the shell aborts on the container's own seat folder otherwise)."""

    title = "GNOME 43 + AppIndicator (Wayland)"
    name = "gnome"
    RECIPE = "GNOME"  # the README's key for the tray menu
    QUICK_OPEN_RECIPE = "GNOME"  # and for the quick-open window
    LIMITS = {"test_right_click_while_shown_offers_no_presets": DRAWS_MENU}
    PARTLY = {
        "test_message_box_from_the_tray_menu_is_centred_in_front_and_takes_input": (
            "not centred: the shell puts a new window that has no owner in the first free place from the top left "
            "and centres only windows marked as dialogs, which on Wayland only GTK's own protocol can mark (or "
            'every window, with its "center new windows" setting); a program on Wayland cannot place its windows '
            "itself. In front and taking input is tested"
        ),
        "test_readme_key_for_quick_open_opens_preset_2c": (
            "not centred: the shell puts the quick-open window, which has no owner, in the first free place from "
            "the top left, as it does the message box; the key, the focus, Enter and Escape are tested"
        ),
    }
    platform = "wayland"
    processors = 4
    EXTENSION = "ubuntu-appindicators@ubuntu.com"
    # The right half of the top bar, without the clock (it changes by the minute) and the
    # "Do Not Disturb" bell beside it.
    STRIP = Rect(740, 0, WIDTH - 740, 32)
    CLOCKS = (Rect(520, 0, 220, 32),)  # the top bar's clock, centred
    KEYSYMS = {
        "Return": 0xFF0D,
        "Escape": 0xFF1B,
        "Down": 0xFF54,
        "Up": 0xFF52,
        "Right": 0xFF53,
        "Left": 0xFF51,
        "Tab": 0xFF09,
        "alt": 0xFFE9,
        "ctrl": 0xFFE3,
        "super": 0xFFEB,
        "shift": 0xFFE1,
        "F4": 0xFFC1,
        "space": 0x20,
        "BackSpace": 0xFF08,
    }

    def base_env(self):
        env = super().base_env()
        env.update(
            GSETTINGS_BACKEND="keyfile",
            XDG_SESSION_TYPE="wayland",
            XDG_CURRENT_DESKTOP="GNOME",
            DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(self.runtime, "system_bus"),
            WAYLAND_DISPLAY="wayland-vantrel",
        )
        return env

    def overview(self, method, *value, check=True):
        """Gets or sets the shell's OverviewActive property on its bus: whether the
        overview is open (the shell is up once it answers)."""
        return self.gdbus(
            "--dest",
            "org.gnome.Shell",
            "--object-path",
            "/org/gnome/Shell",
            "--method",
            "org.freedesktop.DBus.Properties." + method,
            "org.gnome.Shell",
            "OverviewActive",
            *value,
            check=check,
        )

    def gsettings(self, *args):
        self.run(["gsettings", "set"] + list(args))

    def start_server(self):
        self.spawn(
            "system-bus",
            [
                "dbus-daemon",
                "--session",
                "--nofork",
                "--nopidfile",
                "--address=" + self.env()["DBUS_SYSTEM_BUS_ADDRESS"],
            ],
        )
        self.gsettings("org.gnome.shell", "enabled-extensions", "['%s']" % self.EXTENSION if self.want_host else "[]")
        self.gsettings("org.gnome.shell", "disable-user-extensions", "false")
        self.gsettings("org.gnome.desktop.interface", "enable-hot-corners", "false")
        self.gsettings("org.gnome.desktop.interface", "enable-animations", "false")
        # A session as root, with no display manager, greets the user with two banners at the
        # top of the screen ("Logged in as a privileged user", "Screen Lock disabled"); they come
        # a few seconds in, over where the tray menu opens, and take the clicks meant for it.
        # "Do Not Disturb" keeps them in the message list.
        self.gsettings("org.gnome.desktop.notifications", "show-banners", "false")
        self.want_host = False  # the shell has it already, or gets it later
        self.shell = self.spawn(
            "gnome-shell",
            [
                "gnome-shell",
                "--headless",
                "--wayland",
                "--virtual-monitor",
                "%dx%d" % (WIDTH, HEIGHT),
                "--wayland-display=wayland-vantrel",
            ],
        )
        self.wait_for(
            lambda: "(<" in self.overview("Get", check=False),
            30,
            "GNOME Shell on the bus",
        )
        self.fifo = os.path.join(self.runtime, "drive")
        os.mkfifo(self.fifo, 0o600)
        self.drive = self.spawn(
            "drive", ["/usr/bin/python3", os.path.join(HERE, "gnome_drive.py"), self.fifo, str(HEIGHT)]
        )
        self.wait_for(lambda: "ready" in self.read(self.drive.log), 20, "the remote desktop session")
        self.key("Escape")  # the shell starts in the overview
        self.wait_for(lambda: "false" in self.overview("Get"), 10, "Escape to leave the overview")
        # The remote session's indicator settles into the top bar, moving what is right of it.
        self.reference = self.settled_picture(crop=self.STRIP, still=1, what="the top bar to settle")
        if self.enabled():
            self.host = self.shell
            self.wait_for(lambda: self.registered_items() is not None, 20, "the extension to own the watcher")

    def start_key_daemon(self):
        """The settings daemon's part that runs the custom shortcuts, as a GNOME session starts it;
        it asks the shell to grab their keys."""
        self.spawn("gsd-media-keys", ["/usr/libexec/gsd-media-keys"])
        self.wait_for(
            lambda: "(true,)"
            in self.gdbus(
                "--dest",
                "org.freedesktop.DBus",
                "--object-path",
                "/org/freedesktop/DBus",
                "--method",
                "org.freedesktop.DBus.NameHasOwner",
                "org.gnome.SettingsDaemon.MediaKeys",
                check=False,
            ),
            20,
            "the settings daemon's shortcuts on the bus",
        )

    def own_keys(self):
        """The keys of the shell, the window manager and the settings daemon, as they are set."""
        out = "".join(
            self.run(["gsettings", "list-recursively", schema])
            for schema in (
                "org.gnome.shell.keybindings",
                "org.gnome.desktop.wm.keybindings",
                "org.gnome.mutter.keybindings",
                "org.gnome.mutter.wayland.keybindings",
                "org.gnome.settings-daemon.plugins.media-keys",
            )
        )
        return {
            chord(re.findall(r"<(\w+)>", modifiers), key) for modifiers, key in re.findall(r"'((?:<\w+>)*)(\w+)'", out)
        }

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

    def icon(self):
        if not self.host:
            return None
        return changed_rect(self.picture(), reference=self.reference, crop=self.STRIP)

    def _drive(self, line):
        done = self.read(self.drive.log).count("\n")
        with open(self.fifo, "w") as f:
            f.write(line + "\n")
        answer = self.wait_for(
            lambda: self.read(self.drive.log).splitlines()[done:], 20, "the shell to do %r" % line, interval=0.02
        )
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
            found.append(
                Win(
                    props.get("title", ""),
                    props.get("x", -1),
                    props.get("y", -1),
                    props.get("width", 0),
                    props.get("height", 0),
                    bool(props.get("has-focus")),
                    props.get("app-id", ""),
                    _id,
                )
            )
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

    def open_second_submenu(self, menu):
        """The shell opens a submenu inside the menu, as an expander below its entry: a click
        on the second entry opens it and moves the entries after it down. What the menu covers
        then."""
        row = menu.height / 13.6
        before = self.picture()
        self.click(menu.x + 60, int(menu.y + row * 1.5))
        below = Rect(menu.x, menu.y + menu.height, menu.width, HEIGHT - menu.y - menu.height)
        grown = self.wait_for(
            lambda: changed_rect(self.picture(), reference=before, crop=below),
            5,
            "the second submenu to open inside the menu %r" % menu,
            interval=0.2,
        )
        return Rect(menu.x, menu.y, menu.width, grown.y + grown.height - menu.y)

    def choose_preset_2c(self, menu):
        """The submenu's third entry is three rows below the second entry."""
        row = menu.height / 13.6
        self.open_second_submenu(menu)
        self.click(menu.x + 60, int(menu.y + row * 4.5))

    def key(self, *names):
        for name in names:
            *mods, key = [self.KEYSYMS[k] if len(k) > 1 else ord(k) for k in name.split("+")]
            for k in mods:
                self._drive("keydown %d" % k)
            self._drive("key %d" % key)
            for k in reversed(mods):
                self._drive("keyup %d" % k)

    def type(self, text):
        self.key(*text)

    def close_box(self, window):
        """The window's close: alt+F4 (the shell has no other way in without positions)."""
        self.key("alt+F4")

    def task_bar_icon(self, window):
        # The dash finds the icon through the desktop file the window's id names.
        return (
            window.app_id == "vantrel.desktop",
            "the shell matched the window to %r, not vantrel.desktop" % window.app_id,
        )

    def start_foreign_window(self):
        return self.spawn("other", ["weston-flower"], env=self.env())

    # Where the overview's search puts the first application it finds, and how far below the
    # top of that application's menu its Show Window entry is, with one window of it open
    # (the menu lists it under "Open Windows" first).
    SEARCH_RESULT = (WIDTH // 2, 160)
    SHOW_WINDOW_BELOW_TOP = 136

    def launch_show_window(self):
        """The shell's own launcher: the overview (opened through the shell's bus) finds the
        menu entry by name, and Show Window in its menu starts the entry's action."""
        self.overview("Set", "<true>")
        self.wait_for(
            lambda: "true" in self.overview("Get"),
            10,
            "the overview",
        )
        self.search_overview("vantrel")
        right = Rect(self.SEARCH_RESULT[0] + 80, 0, WIDTH // 2 - 80, HEIGHT // 2)
        before = self.picture()
        self.click(*self.SEARCH_RESULT, button=3)
        menu = self.wait_for(
            lambda: changed_rect(self.picture(), reference=before, crop=right),
            5,
            "the menu of the search's Vantrel",
            interval=0.3,
        )
        self.click(menu.x + 60, menu.y + self.SHOW_WINDOW_BELOW_TOP)

    def search(self, text):
        """The overview's search as a person uses it: Super opens the overview, and the letters
        typed go into its search, which asks every search provider; once what it found is drawn.
        The shell draws nothing of a search that was under way while a program it knows had just
        started (the search is answered, and Enter takes its first result, but the list stays
        empty until the next key): a person who sees nothing types the last letter again."""
        self.key("super")
        self.wait_for(lambda: "true" in self.overview("Get"), 10, "Super to open the overview")
        self.search_overview(text)

    def search_overview(self, text):
        """The letters typed into the open overview's search; once what it found is drawn."""
        results = Rect(0, 90, WIDTH, 600)  # below the search box, above the dash
        before = self.settled_picture(crop=results, still=0.5, what="the overview to open")

        def drawn():
            found = changed_rect(self.picture(), reference=before, crop=results)
            return found if found and found.height > 40 else None

        self.type(text)
        try:
            self.wait_for(drawn, 8, "the overview's search results", interval=0.5, quiet=True)
        except AssertionError:
            print("the overview drew no results for %r: the last letter typed again" % text)
            self.key("BackSpace")
            # A fixed time: the shell makes one search of the changes typed within a moment,
            # and the letter typed at once would go into the same search as the BackSpace.
            time.sleep(0.5)
            self.type(text[-1])
            self.wait_for(drawn, 8, "the overview's search results", interval=0.5)
        self.settled_picture(crop=results, still=1, what="every provider's results drawn")

    # The program's icon beside its results, the first section when no application matches.
    PROVIDER_ICON = (152, 135)

    def launch_search(self):
        """A click on the program's icon beside its results: the shell asks the program to go on
        with the search itself, and leaves the overview."""
        self.click(*self.PROVIDER_ICON)


class BareGnomeDesktop(GnomeDesktop):
    """GNOME Shell as it comes: no tray at all."""

    title = "GNOME 43, no tray"
    name = "gnome-notray"
    has_host = False
