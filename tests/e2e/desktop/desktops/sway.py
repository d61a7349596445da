# SPDX-License-Identifier: GPL-3.0-or-later
"""sway (headless, as an unprivileged user) with and without waybar, natively and through Xwayland."""

import glob
import json
import os
import re
import shutil

from .common import DRAWS_MENU, HEIGHT, NOBODY, WIDTH, Desktop, Rect, Win, chord

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "README.md")

# What the launchers measured on sway 1.7 hand a program (gio launch: no launch context): no
# token with StartupNotify true or false, so no Wayland program's window can take the focus.
NO_LAUNCHER_TOKEN = (
    "sway 1.7 has no launcher of its own, and gio launch, which reads menu entries here, hands the "
    "program no activation token whatever StartupNotify says: nothing lets the window take the "
    "focus"
)


class SwayDesktop(Desktop):
    """sway, headless, with waybar as the tray host; the program native on Wayland."""

    title = "sway + waybar (Wayland)"
    name = "sway"
    QUICK_OPEN_RECIPE = "sway"  # the README's key for the quick-open window
    LIMITS = {
        "test_right_click_while_shown_offers_no_presets": DRAWS_MENU,
        "test_show_window_from_the_desktops_launcher_brings_the_window_forward": NO_LAUNCHER_TOKEN,
    }
    NOTES = {
        "test_second_launch_brings_an_unfocused_window_forward": (
            "with focus_on_window_activation smart in sway's configuration; sway's default (urgent) only marks "
            "the window urgent"
        )
    }
    uid = NOBODY
    platform = "wayland"
    STRIP = Rect(0, 0, WIDTH, 30)  # waybar
    CONFIG = """output HEADLESS-1 resolution %dx%d position 0 0
default_border normal
focus_follows_mouse no
seat seat0 hide_cursor 0
""" % (
        WIDTH,
        HEIGHT,
    )
    # sway's default (urgent) only marks a window urgent when its program activates it, with
    # a token on Wayland or through _NET_ACTIVE_WINDOW on Xwayland; smart focuses it when it is
    # on the workspace shown.
    ACTIVATION = "focus_on_window_activation smart\n"
    WAYBAR = {
        "layer": "top",
        "position": "top",
        "height": 30,
        "modules-left": [],
        "modules-center": [],
        "modules-right": ["tray"],
        "tray": {"icon-size": 22, "spacing": 8},
    }
    # A style as people have them, from waybar's older example styles: every node of the bar at no
    # least height, which takes the room of GTK's submenu arrows in the tray menu too; then the
    # README's rule that gives the arrows their room back, as the README has it.
    WAYBAR_STYLE = (
        "* { font-family: sans-serif; font-size: 12px; }\nwindow#waybar * { min-height: 0; }\n"
        "window#waybar { background: #203040; }\n#tray { padding: 0 10px; }\n"
    )

    @staticmethod
    def readme_waybar_rule():
        """The README's waybar rule for the tray menu's arrows: its code block that styles them."""
        with open(README, encoding="utf-8") as f:
            blocks = re.findall(r"```\n(.*?)```", f.read(), re.S)
        found = [block for block in blocks if "window#waybar" in block and "arrow" in block]
        if len(found) != 1:
            raise RuntimeError("the README has no one waybar rule for the menu's arrows: %r" % found)
        return found[0]

    def start_server(self):
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as f:
            f.write(self.CONFIG + self.ACTIVATION)
        env = self.env(
            WLR_BACKENDS="headless",
            WLR_LIBINPUT_NO_DEVICES="1",
            WLR_RENDERER="pixman",
            XDG_SESSION_TYPE="wayland",
            XDG_CURRENT_DESKTOP="sway",
        )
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
        return self.wl_env(
            QT_QPA_PLATFORM=self.platform, XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway", **extra
        )

    def start_host(self):
        config, style = os.path.join(self.root, "waybar.json"), os.path.join(self.root, "waybar.css")
        with open(config, "w") as f:
            json.dump(self.WAYBAR, f)
        with open(style, "w") as f:
            f.write(self.WAYBAR_STYLE + self.readme_waybar_rule())
        self.host = self.spawn("waybar", ["waybar", "-c", config, "-s", style], env=self.wl_env())
        self.wait_for(lambda: self.registered_items() is not None, 15, "waybar to own the StatusNotifierWatcher")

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
                    found.append(
                        Win(
                            node.get("name") or "",
                            r["x"],
                            r["y"],
                            r["width"],
                            r["height"],
                            bool(node.get("focused")),
                            app,
                            node["id"],
                        )
                    )
                    found[-1].x11_id = node.get("window")

        walk(self.tree())
        return found

    def grab(self, path):
        tmp = os.path.join(self.runtime, "grab.png")
        self.run(["grim", tmp], env=self.wl_env())
        shutil.copyfile(tmp, path)

    # -- input ---------------------------------------------------------------------------
    def _vinput(self, line):
        done = self.read(self.vinput.log).count("ok ")
        with open(self.fifo, "w") as f:
            f.write(line + "\n")
        self.wait_for(
            lambda: self.read(self.vinput.log).count("ok ") > done, 10, "vinput to send %r" % line, interval=0.02
        )

    def move(self, x, y):
        self._vinput("move %d %d" % (x, y))

    def click(self, x, y, button=1):
        self._vinput("click %d %d %d" % (x, y, button))

    def key(self, *names):
        flags = {"ctrl": "ctrl", "alt": "alt", "shift": "shift", "super": "logo"}
        for name in names:
            argv = ["wtype"]
            *mods, key = name.split("+")
            for m in mods:
                argv += ["-M", flags[m]]
            argv += ["-k", key] if len(key) > 1 else [key]
            for m in reversed(mods):
                argv += ["-m", flags[m]]
            self.run(argv, env=self.wl_env())

    def desktop_key(self, *names):
        """sway's own bindings take the keys of its virtual keyboard."""
        SwayDesktop.key(self, *names)

    def follow_key_recipe(self, commands):
        """The lines for sway's configuration, added to it, then swaymsg reload (this sway reads its
        own file rather than ~/.config/sway/config)."""
        with open(os.path.join(self.root, "sway.conf"), "a") as f:
            f.write(commands + "\n")
        self.swaymsg("reload")

    def own_keys(self):
        with open("/etc/sway/config") as f:
            config = f.read()
        names = dict(re.findall(r"^set \$(\w+) (\S+)", config, re.M))
        keys = set()
        for spelled in re.findall(r"^\s*bindsym (?:--\S+ )*(\S+)", config, re.M):
            *modifiers, key = re.sub(r"\$(\w+)", lambda m: names.get(m.group(1), m.group(0)), spelled).split("+")
            keys.add(chord(modifiers, key))
        return keys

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
    # An X11 program needs no token: it asks for the focus as X11 programs do.
    LIMITS = {"test_right_click_while_shown_offers_no_presets": DRAWS_MENU}
    NOTES = dict(
        SwayDesktop.NOTES,
        test_show_window_from_the_desktops_launcher_brings_the_window_forward=SwayDesktop.NOTES[
            "test_second_launch_brings_an_unfocused_window_forward"
        ],
    )

    def start_server(self):
        super().start_server()
        out = os.path.join(self.runtime, "display")
        self.swaymsg("exec", "echo $DISPLAY > %s" % out)
        self.display = self.wait_for(lambda: self.read(out).strip(), 10, "sway's Xwayland display")

    def program_env(self, **extra):
        return self.wl_env(
            QT_QPA_PLATFORM="xcb",
            DISPLAY=self.display,
            WAYLAND_DISPLAY=None,
            XDG_SESSION_TYPE="x11",
            XDG_CURRENT_DESKTOP="sway",
            **extra
        )

    def start_foreign_window(self):
        return self.spawn(
            "other", ["xmessage", "-geometry", "300x200", "another program"], env=self.wl_env(DISPLAY=self.display)
        )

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
