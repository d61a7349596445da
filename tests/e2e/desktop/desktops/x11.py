# SPDX-License-Identifier: GPL-3.0-or-later
"""X11 desktops under Xvfb with openbox: the Xfce panel and trayer."""

import os
import re

import vdesk

from .common import HEIGHT, WIDTH, Desktop, Rect, Win, chord


class X11Desktop(vdesk.XdotoolInput, Desktop):
    """An Xvfb screen with openbox; the program's windows are the window manager's clients."""

    platform = "xcb"
    SCREEN = "%dx%dx24" % (WIDTH, HEIGHT)

    def start_server(self):
        log = os.path.join(self.logs, "xvfb.log")

        def start(argv, fds):
            return self.spawn("xvfb", argv, pass_fds=fds)

        self.xvfb, number = vdesk.start_xvfb(start, self.SCREEN, log)
        self.display = ":%d" % number
        self.start_window_manager()

    def start_window_manager(self):
        self.spawn("openbox", ["openbox"])
        self.wait_for(
            lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
            10,
            "openbox to manage the screen",
        )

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
            props = self.x("xprop", "-id", wid, "_NET_WM_PID", "WM_CLASS", "_NET_WM_NAME", "_NET_WM_STATE", check=False)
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
            found.append(
                Win(
                    name.group(1) if name else "",
                    geo["Absolute upper-left X"],
                    geo["Absolute upper-left Y"],
                    geo["Width"],
                    geo["Height"],
                    active != "0x0" and int(active, 16) == int(wid, 16),
                    klass.group(1) if klass else "",
                    wid,
                )
            )
        return found

    def move(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y))

    def focus(self, window):
        self.x("xdotool", "windowactivate", window.id, check=False)

    def close_box(self, window):
        """The window manager's close: alt+F4 on the window, once it has the focus."""
        self.focus(window)
        self.wait_for(
            lambda: [w for w in self.windows() if w.x11_id == window.x11_id and w.focused],
            10,
            "the focus on %r for its close box" % window,
        )
        self.key("alt+F4")

    def start_foreign_window(self):
        return self.spawn("other", ["xmessage", "-geometry", "300x200+400+300", "another program"])


class XfceDesktop(X11Desktop):
    """The Xfce 4.18 panel with its notification area plugin, on X11 with openbox."""

    title = "Xfce 4.18 panel (X11)"
    name = "xfce"
    RECIPE = "Xfce"  # the README's key for the tray menu
    QUICK_OPEN_RECIPE = "Xfce"  # and for the quick-open window
    STRIP = Rect(0, 0, WIDTH, 30)
    # One panel with the notification area alone, in the colours Debian's Xfce comes with
    # (/etc/xdg/xfce4/panel/default.xml): dark mode, and the theme's own background and text
    # colour, which the panel draws a one-colour icon in.
    PANEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="true"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="icon-size" type="uint" value="22"/>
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

    # The session Xfce starts when it has none saved, less the window manager (openbox is
    # there already) and the desktop and file manager, which are not installed here.
    SESSION = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="general" type="empty">
    <property name="FailsafeSessionName" type="string" value="Failsafe"/>
    <property name="SaveOnExit" type="bool" value="false"/>
  </property>
  <property name="sessions" type="empty">
    <property name="Failsafe" type="empty">
      <property name="IsFailsafe" type="bool" value="true"/>
      <property name="Count" type="int" value="2"/>
      <property name="Client0_Command" type="array"><value type="string" value="xfsettingsd"/></property>
      <property name="Client0_Priority" type="int" value="20"/>
      <property name="Client0_PerScreen" type="bool" value="false"/>
      <property name="Client1_Command" type="array"><value type="string" value="xfce4-panel"/></property>
      <property name="Client1_Priority" type="int" value="25"/>
      <property name="Client1_PerScreen" type="bool" value="false"/>
    </property>
  </property>
</channel>
"""

    def xfconf_folder(self):
        folder = os.path.join(self.config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as f:
            f.write(self.PANEL)
        return folder

    def start_host(self):
        self.xfconf_folder()
        self.host = self.spawn(
            "xfce4-panel", ["xfce4-panel", "--disable-wm-check"], env=self.env(XDG_CURRENT_DESKTOP="XFCE")
        )
        self.wait_for(lambda: self.registered_items() is not None, 20, "the panel to own the StatusNotifierWatcher")

    def log_in(self):
        """A login as Xfce's session manager makes it: it starts its own programs (the settings
        daemon, the panel) and then what the user's autostart folder names, which does not wait
        for the panel to have its notification area."""
        with open(os.path.join(self.xfconf_folder(), "xfce4-session.xml"), "w") as f:
            f.write(self.SESSION)
        self.host = self.spawn(
            "xfce4-session", ["xfce4-session"], env=self.env(XDG_CURRENT_DESKTOP="XFCE", XDG_SESSION_TYPE="x11")
        )

    def own_keys(self):
        """The shortcuts an Xfce session comes with: its commands and its window manager's."""
        with open("/etc/xdg/xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml") as f:
            return {
                chord(re.findall(r"&lt;(\w+)&gt;", modifiers), key)
                for modifiers, key in re.findall(r'name="((?:&lt;\w+&gt;)*)(\w+)"', f.read())
            }

    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM="xcb", XDG_CURRENT_DESKTOP="XFCE", XDG_SESSION_TYPE="x11", **extra)


class TrayerDesktop(X11Desktop):
    """openbox with trayer: an X11 tray (XEmbed) and no StatusNotifierWatcher on the bus."""

    title = "openbox + trayer (X11, XEmbed)"
    name = "trayer"
    QUICK_OPEN_RECIPE = "openbox"  # the README's key for the quick-open window
    OPENBOX = "/etc/xdg/openbox/rc.xml"  # openbox's configuration as it comes
    STRIP = Rect(WIDTH - 100, 0, 100, 24)

    def start_host(self):
        self.host = self.spawn("trayer", vdesk.TRAYER)
        self.wait_for(lambda: "trayer" in self.x("xwininfo", "-root", "-tree", check=False), 10, "trayer's panel")
        self.wait_for(self.tray_manager, 10, "trayer to take the X11 tray (the _NET_SYSTEM_TRAY_S0 selection)")

    def tray_manager(self):
        return vdesk.selection_owner(self.display, "_NET_SYSTEM_TRAY_S0")

    def stop_host(self):
        super().stop_host()
        self.wait_for(lambda: not self.tray_manager(), 10, "the ended trayer to let the X11 tray go")

    def follow_key_recipe(self, commands):
        """The key binding, put inside <keyboard> of the user's own copy of openbox's configuration,
        then openbox --reconfigure."""
        folder = os.path.join(self.config, "openbox")
        os.makedirs(folder, exist_ok=True)
        with open(self.OPENBOX) as f:
            config = f.read()
        with open(os.path.join(folder, "rc.xml"), "w") as f:
            f.write(config.replace("<keyboard>", "<keyboard>\n" + commands, 1))
        self.x("openbox", "--reconfigure")

    def own_keys(self):
        with open(self.OPENBOX) as f:
            keys = set()
            for spelled in re.findall(r'<keybind key="([^"]+)"', f.read()):
                *modifiers, key = spelled.split(" ")[0].split("-")  # the first key of a chain
                keys.add(chord(modifiers, key))
            return keys

    def program_env(self, **extra):
        return self.env(QT_QPA_PLATFORM="xcb", XDG_SESSION_TYPE="x11", **extra)
