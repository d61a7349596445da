# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program with a StatusNotifierItem host on a private session bus.

Desktops such as KDE Plasma, GNOME (with its AppIndicator extension), the Xfce
panel and waybar show tray icons through org.kde.StatusNotifierWatcher on the
session bus instead of the X11 tray. Each case starts Xvfb with openbox but no X11
tray, a private dbus-daemon, the program and, when the case says so, a minimal
watcher and host (sni_watcher.py, also in bad-host variants); the case then acts
as a host would: reads the item's properties and menu, calls Activate and
ContextMenu, clicks menu entries. The accessibility cases add the session's
accessibility bus (at-spi-bus-launcher) and read the window as a screen reader does.

Run one case:  VANTREL=<built vantrel> python3 test_sni.py Sni.test_activate_shows_the_hidden_window
"""

import json
import os
import signal
import sys
import time
import unittest

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
from vdesk import Session  # noqa: E402

VANTREL = os.environ.get("VANTREL", "")
SYMBOLIC_ICON = os.path.join(HERE, "..", "..", "..", "src", "resources", "icons", "vantrel-symbolic.svg")
ARTIFACTS = os.environ.get("VANTREL_ARTIFACTS", os.getcwd())
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"
TOOLTIP = "Click to show / Right-click for menu"
TIMEOUT = 15
# How long the program gives a tray host to take (back) the icon of a hidden window.
GRACE = 4.0
EXIT = "E_xit" + " " * 51
TOP_LABELS = ["Untitled", "_Second"] + ["Untitled"] * 8 + ["-", "_Help", "_Configure", "-", EXIT]


class BusTrayCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(VANTREL, os.X_OK), "VANTREL must name the built program")
        self.s = Session(VANTREL, ARTIFACTS, "sni-" + self.id().rsplit(".", 1)[-1], tray=False)
        self.s.__enter__()
        self.addCleanup(self.s.close)
        self.bus_address = "unix:path=" + os.path.join(self.s.root, "bus")
        self.daemon = self.s.start_detached(
            "dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus_address]
        )
        self.s.wait_for(lambda: os.path.exists(self.bus_address[len("unix:path=") :]), 10, "the session bus")
        self.addCleanup(lambda: self.daemon.poll() is None and os.kill(self.daemon.pid, signal.SIGCONT))
        self.registrations = os.path.join(self.s.root, "items.log")
        self.watchers = 0
        self.bus = dbus.bus.BusConnection(self.bus_address, mainloop=DBusGMainLoop())
        self.addCleanup(self.bus.close)
        self.signals = []
        self.bus.add_signal_receiver(
            lambda *args, **kw: self.signals.append(kw["member"]), dbus_interface=DBUSMENU, member_keyword="member"
        )

    # -- the host --------------------------------------------------------------------
    def start_watcher(self, *options):
        """A watcher and host; returns it with the time its names were owned."""
        self.watchers += 1
        log = os.path.join(self.s.root, "watcher-%d.log" % self.watchers)
        watcher = self.s.start_detached(
            "watcher",
            [sys.executable, os.path.join(HERE, "sni_watcher.py"), self.registrations] + list(options),
            env=self.s.env(DBUS_SESSION_BUS_ADDRESS=self.bus_address),
            log=log,
        )
        self.s.wait_for(lambda: "ready" in self.read(log), 10, "the StatusNotifierWatcher", interval=0.01)
        watcher.ready = float(self.read(log).split()[1])
        return watcher

    def kill(self, process):
        os.kill(process.pid, signal.SIGKILL)
        process.wait()

    @staticmethod
    def read(path):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def registered(self):
        lines = [json.loads(line) for line in self.read(self.registrations).splitlines() if line.strip()]
        return lines

    def wait_item(self, count=1, timeout=TIMEOUT):
        entry = self.s.wait_for(
            lambda: len(self.registered()) >= count and self.registered()[count - 1],
            timeout,
            "registration %d of the StatusNotifierItem" % count,
            interval=0.01,
        )
        self.item = self.bus.get_object(entry["service"], entry["path"], introspect=False)
        return entry

    def properties(self):
        return dbus.Interface(self.item, dbus.PROPERTIES_IFACE).GetAll(ITEM, timeout=2)

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    # -- the program -----------------------------------------------------------------
    def launch(self, hidden=True, desktop="GNOME", presets=None, **env):
        stored = {"Data": {"Form State": "1" if hidden else "2", "Menu 02": "&Second"}, "Menu 02": {}}
        for b, path in (presets or {}).items():
            stored["Menu 02"]["Button2%s" % b] = "Two %s" % b.upper()
            stored["Menu 02"]["Button2%s Path" % b] = path
        self.s.write_settings(stored)
        self.vantrel = self.s.start_vantrel(
            DBUS_SESSION_BUS_ADDRESS=self.bus_address, XDG_CURRENT_DESKTOP=desktop, **env
        )
        self.vantrel.started = time.time()
        return self.vantrel

    def own_item(self):
        """The program's item by the name it takes, whether or not a watcher took it."""
        name = "org.kde.StatusNotifierItem-%d-1" % self.vantrel.pid
        self.s.wait_for(lambda: self.bus.name_has_owner(name), TIMEOUT, "the program's name on the bus")
        self.item = self.bus.get_object(name, "/StatusNotifierItem", introspect=False)
        return self.item

    def answering(self):
        """The program answers on the bus within a second: its event loop is not stuck."""
        start = time.monotonic()
        tooltip = self.properties()["ToolTip"]
        self.assertEqual(str(tooltip[2]), TOOLTIP)
        self.assertLess(time.monotonic() - start, 1.0)

    def call(self, method, x=400, y=300):
        # A host passes where the click was.
        self.s.x("xdotool", "mousemove", str(max(x, 0)), str(max(y, 0)))
        getattr(dbus.Interface(self.item, ITEM), method)(dbus.Int32(x), dbus.Int32(y), ignore_reply=True)
        self.bus.flush()

    def alive(self):
        self.s.check(self.vantrel.poll() is None, "vantrel ended: %s" % self.s.output(self.vantrel))

    # -- the menu --------------------------------------------------------------------
    def menu(self):
        path = str(self.properties()["Menu"])
        self.assertEqual(path, "/MenuBar")
        return dbus.Interface(self.bus.get_object(self.item.bus_name, path, introspect=False), DBUSMENU)

    def layout(self, menu):
        _revision, (_id, _props, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"), timeout=2)
        return [(int(i), {str(k): v for k, v in p.items()}, c) for i, p, c in children]

    @staticmethod
    def label(props):
        return str(props.get("label", "")) if str(props.get("type", "")) != "separator" else "-"

    def labels(self, menu):
        return [self.label(p) for _i, p, _c in self.layout(menu)]


class Sni(BusTrayCase):
    def test_item_shows_the_icon_the_tooltip_and_its_menu(self):
        self.start_watcher()
        self.launch()
        self.wait_item()
        self.s.check(self.s.main_window() is None, "Hide on Startup was set, but the window is shown")
        props = self.properties()
        self.assertEqual(str(props["ToolTip"][2]), TOOLTIP)
        sizes = sorted((int(w), int(h)) for w, h, _data in props["IconPixmap"])
        self.assertIn((32, 32), sizes, "icon sizes offered to the host: %s" % sizes)
        for w, h, data in props["IconPixmap"]:
            self.assertEqual(len(data), int(w) * int(h) * 4)
        # Beside the pixmaps, the name of the one-colour icon the package puts in the theme.
        self.assertEqual(str(props["IconName"]), os.path.splitext(os.path.basename(SYMBOLIC_ICON))[0])
        self.assertEqual(str(props["Status"]), "Active")
        self.assertFalse(bool(props["ItemIsMenu"]), "a host would send no Activate for a left click")
        # Registered by its object path from its own connection, which also owns the
        # name of the StatusNotifierItem kind.
        entry = self.registered()[0]
        self.assertEqual((entry["service"], entry["path"]), (entry["sender"], "/StatusNotifierItem"))
        self.assertEqual(self.bus.get_name_owner("org.kde.StatusNotifierItem-%d-1" % self.vantrel.pid), entry["sender"])
        self.menu()
        self.alive()

    def test_activate_shows_the_hidden_window(self):
        self.start_watcher()
        self.launch()
        self.wait_item()
        # Plasma passes a Wayland activation token first; on X11 it is not used.
        dbus.Interface(self.item, ITEM).ProvideXdgActivationToken("token-of-the-host", timeout=2)
        self.call("Activate")
        self.s.wait_for(self.s.main_window, TIMEOUT, "Activate to show the main window")
        self.alive()

    def test_context_menu_pops_up_the_presets_while_hidden_only(self):
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.start_watcher()
        self.launch(desktop="KDE", presets=folders)
        self.wait_item()
        self.call("ContextMenu")
        self.s.wait_for(self.s.popups, TIMEOUT, "ContextMenu to pop up the tray menu")
        self.s.choose_preset_2c(folders["c"])

        self.call("Activate")
        self.s.wait_for(self.s.main_window, TIMEOUT, "Activate to show the main window")
        self.call("ContextMenu")
        time.sleep(1.5)  # a fixed time: no menu may come, and nothing says none will
        self.s.check(not self.s.popups(), "ContextMenu popped up a menu while the window is shown")
        self.alive()

    def test_context_menu_off_the_screen_pops_up_on_it(self):
        self.start_watcher()
        self.launch(desktop="KDE")
        self.wait_item()
        for x, y in ((-5000, -5000), (99999, 99999), (-2147483648, 2147483647)):
            self.call("ContextMenu", x, y)
            popup = self.s.wait_for(self.s.popups, TIMEOUT, "ContextMenu at %d, %d to pop up the menu" % (x, y))[0]
            self.s.check(0 <= popup.x < 1024 and 0 <= popup.y < 768, "menu off the screen: %r" % popup)
            self.answering()
            self.s.key("Escape")
            self.s.wait_gone(self.s.popups, 5, "the menu to close")
        self.alive()

    # -- whichever starts first ------------------------------------------------------------
    def host_starts_after(self, delay):
        self.launch(hidden=False)
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window to show")
        time.sleep(max(0.0, self.vantrel.started + delay - time.time()))  # the case: a host this much later
        watcher = self.start_watcher()
        entry = self.wait_item()
        print(
            "tray host started %.1f s after the program: icon registered %.0f ms after the host"
            % (delay, (entry["time"] - watcher.ready) * 1000)
        )
        self.answering()

        # The panel restarts: a new watcher takes the icon again.
        self.kill(watcher)
        watcher = self.start_watcher()
        entry = self.wait_item(2)
        print("restarted tray host: icon registered again %.0f ms after it" % ((entry["time"] - watcher.ready) * 1000))
        self.s.check(self.s.main_window() is not None, "the window went away")
        self.alive()

    def test_host_starts_first(self):
        watcher = self.start_watcher()
        self.launch()
        entry = self.wait_item()
        print(
            "program started %.0f ms after the host: icon registered %.0f ms after the program's start"
            % ((self.vantrel.started - watcher.ready) * 1000, (entry["time"] - self.vantrel.started) * 1000)
        )
        self.s.check(self.s.main_window() is None, "the window was shown though the icon is in the tray")
        self.alive()

    def test_host_starts_2_s_after_the_program(self):
        self.host_starts_after(2)

    def test_host_starts_10_s_after_the_program(self):
        self.host_starts_after(10)

    # -- never unreachable -----------------------------------------------------------------
    def test_hidden_window_shows_a_few_seconds_in_without_a_tray_host(self):
        self.launch()
        time.sleep(1.5)  # a fixed time: the window must not come at once, and nothing says it will not
        self.s.check(self.s.main_window() is None, "the window showed at once: a host still starting had no time")
        self.s.wait_for(self.s.main_window, GRACE + 5, "the window to show: no tray host came")
        self.alive()

    def test_hidden_start_waits_for_a_host_that_comes_a_moment_later(self):
        """At login the session starts the program before the panel."""
        self.launch()
        time.sleep(1.5)  # the case: a host that comes this much after the program
        self.start_watcher()
        self.wait_item()
        time.sleep(GRACE)  # a fixed time: the window must not come within the grace, and nothing says it will not
        self.s.check(self.s.main_window() is None, "the window was shown though a tray host came a moment later")
        self.alive()

    def test_hidden_window_shows_when_its_tray_host_goes_for_good(self):
        watcher = self.start_watcher()
        self.launch()
        self.wait_item()
        # A host that is back within a moment finds the window still hidden.
        self.kill(watcher)
        watcher = self.start_watcher()
        self.wait_item(2)
        time.sleep(GRACE + 1)  # a fixed time: the window must not come, and nothing says it will not
        self.s.check(self.s.main_window() is None, "the window was shown though the host came back")

        self.kill(watcher)
        gone = time.monotonic()
        self.s.wait_for(self.s.main_window, GRACE + 5, "the window to show without its tray host")
        self.assertGreater(time.monotonic() - gone, 1.0, "no time for a restarting host")
        self.start_watcher()
        self.wait_item(3)
        self.alive()

    # -- bad hosts -------------------------------------------------------------------------
    def test_host_that_never_answers(self):
        silent = self.start_watcher("--answer-never")
        self.launch()
        self.own_item()
        self.answering()
        # The registration waits in vain: the hidden window is shown so it can be reached.
        self.s.wait_for(self.s.main_window, GRACE + 5, "the window to show with a host that never answers")
        self.answering()
        self.kill(silent)
        self.start_watcher()
        self.wait_item()
        self.alive()

    def test_start_does_not_wait_for_a_host_that_never_answers(self):
        self.start_watcher("--answer-never")
        self.launch(hidden=False)
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window", interval=0.01)
        shown = time.time() - self.vantrel.started
        print("start-up to the window shown, with a tray host that never answers: %.0f ms" % (shown * 1000))
        self.assertLess(shown, 1.5)
        self.alive()

    def test_host_that_answers_late(self):
        self.start_watcher("--answer-after", "2")
        self.launch()
        self.own_item()
        self.answering()
        self.wait_item()
        self.s.check(self.s.main_window() is None, "the window was shown though the host took the icon")
        self.alive()

    def test_host_that_vanishes_while_the_menu_is_open(self):
        watcher = self.start_watcher()
        self.launch(desktop="KDE")
        self.wait_item()
        self.call("ContextMenu")
        self.s.wait_for(self.s.popups, TIMEOUT, "ContextMenu to pop up the tray menu")
        self.kill(watcher)
        self.answering()
        self.s.key("Escape")
        self.s.wait_gone(self.s.popups, 5, "the menu to close")
        self.start_watcher()
        self.wait_item(2)
        self.answering()
        self.alive()

    # -- the session bus itself is slow ------------------------------------------------------
    def test_start_waits_for_nothing_beyond_a_stalled_bus(self):
        # When the first widget is made, Qt's accessibility bridge asks the session
        # bus, on the interface thread and waiting for each answer, whether the
        # accessibility bus runs and whether a screen reader wants it. Nothing
        # else can tell it that (an accessibility bus address given beforehand
        # leaves Qt 6.4's bridge switched off for good), so the window can come no
        # sooner than the bus answers. Nothing of the program's own waits on top.
        stall = 3.0
        self.start_watcher()
        os.kill(self.daemon.pid, signal.SIGSTOP)
        try:
            self.launch(hidden=False)
            time.sleep(max(0.0, self.vantrel.started + stall - time.time()))  # the case: the bus this long stopped
        finally:
            os.kill(self.daemon.pid, signal.SIGCONT)
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window", interval=0.01)
        shown = time.time() - self.vantrel.started
        entry = self.wait_item()
        print(
            "start-up to the window shown, with the session bus stopped for %.0f s: %.0f ms; icon registered "
            "%.0f ms after the bus answered"
            % (stall, shown * 1000, (entry["time"] - self.vantrel.started - stall) * 1000)
        )
        self.assertLess(shown, stall + 1.0)
        self.alive()


class Accessibility(BusTrayCase):
    """The window as a screen reader reads it, through the accessibility bus."""

    ROLE_FRAME = 23  # AT-SPI's role of a top-level window

    def start_accessibility_bus(self):
        """The session's accessibility bus with a screen reader switched on; returns a connection to it."""
        launcher = self.s.start_detached(
            "at-spi-bus-launcher",
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env=self.s.env(DBUS_SESSION_BUS_ADDRESS=self.bus_address, GSETTINGS_BACKEND="memory"),
            log=os.path.join(self.s.root, "at-spi-bus-launcher.log"),
        )
        launcher_object = self.bus.get_object("org.a11y.Bus", "/org/a11y/bus", introspect=False)

        def screen_reader_on():
            self.s.check(launcher.poll() is None, "at-spi-bus-launcher ended with status %s" % launcher.returncode)
            try:
                launcher_object.Set(
                    "org.a11y.Status",
                    "ScreenReaderEnabled",
                    True,
                    signature="ssv",
                    dbus_interface=dbus.PROPERTIES_IFACE,
                    timeout=5,
                )
                return True
            except dbus.DBusException:  # not on the bus yet
                return False

        self.s.wait_for(screen_reader_on, 10, "the accessibility bus launcher")
        address = str(launcher_object.GetAddress(dbus_interface="org.a11y.Bus", timeout=5))
        a11y = dbus.bus.BusConnection(address)
        self.addCleanup(a11y.close)
        return a11y

    @staticmethod
    def accessible(bus, reference):
        name, path = reference
        return bus.get_object(str(name), str(path), introspect=False)

    def described(self, bus, reference):
        node = self.accessible(bus, reference)
        name = dbus.Interface(node, dbus.PROPERTIES_IFACE).Get("org.a11y.atspi.Accessible", "Name", timeout=3)
        role = node.GetRole(dbus_interface="org.a11y.atspi.Accessible", timeout=3)
        return str(name), int(role)

    def children(self, bus, reference):
        return self.accessible(bus, reference).GetChildren(dbus_interface="org.a11y.atspi.Accessible", timeout=3)

    def registered_windows(self, a11y):
        """Name and role of each top-level window of each application named Vantrel in the registry."""
        root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        windows = []
        try:
            for app in self.children(a11y, root):
                if self.described(a11y, app)[0] == "Vantrel":
                    windows += [self.described(a11y, window) for window in self.children(a11y, app)]
        except dbus.DBusException:  # the registry, or an application, is still starting
            return []
        return windows

    ROLE_PUSH_BUTTON = 43
    STATE_SHOWING = 25

    def showing(self, bus, reference):
        states = self.accessible(bus, reference).GetState(dbus_interface="org.a11y.atspi.Accessible", timeout=3)
        return bool(int(states[0]) & (1 << self.STATE_SHOWING))

    def buttons(self, bus, reference, found=None, depth=0):
        """Every push button on the screen below reference, as (name, reference)."""
        found = [] if found is None else found
        for child in self.children(bus, reference):
            if not self.showing(bus, child):
                continue  # a page not shown
            name, role = self.described(bus, child)
            if role == self.ROLE_PUSH_BUTTON:
                found.append((name, child))
            elif depth < 8:
                self.buttons(bus, child, found, depth + 1)
        return found

    def main_window_node(self, a11y):
        root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        for app in self.children(a11y, root):
            if self.described(a11y, app)[0] == "Vantrel":
                for window in self.children(a11y, app):
                    if self.described(a11y, window) == ("Vantrel", self.ROLE_FRAME):
                        return window
        return None

    def test_a_screen_reader_names_every_preset_and_presses_one(self):
        """On a fresh install the eight buttons of the page are blank: each still has a name, and
        the Press action a screen reader offers opens a preset's folder."""
        folder = self.s.make_folder("pressed")
        a11y = self.start_accessibility_bus()
        self.start_watcher()
        self.s.write_settings({"Data": {"Menu 01": "Untitled"}, "Menu 01": {"Button1b Path": folder}})
        self.vantrel = self.s.start_vantrel(DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        self.vantrel.started = time.time()
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window")

        def presets():
            try:
                window = self.main_window_node(a11y)
                return window and [b for b in self.buttons(a11y, window) if b[0] not in ("Exit", "Hide")]
            except dbus.DBusException:  # still starting
                return None

        found = self.s.wait_for(presets, TIMEOUT, "the preset buttons in the accessibility tree", interval=0.3)
        names = [name for name, _ref in found]
        print("the preset buttons as a screen reader reads them: %s" % names)
        self.assertEqual(names, ["Empty preset 1%s" % b for b in "abcdefgh"])
        node = self.accessible(a11y, found[1][1])
        actions = [
            str(name)
            for name, _description, _keys in node.GetActions(dbus_interface="org.a11y.atspi.Action", timeout=3)
        ]
        self.assertIn("Press", actions)
        node.DoAction(actions.index("Press"), dbus_interface="org.a11y.atspi.Action", timeout=3)
        opens = self.s.wait_for(self.s.opens, 10, "the Press action of Empty preset 1b to open its folder")
        self.assertIn("pressed", opens[0][0])
        self.alive()

    def test_a_screen_reader_finds_the_window(self):
        a11y = self.start_accessibility_bus()
        self.start_watcher()
        self.launch(hidden=False)
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window")
        windows = self.s.wait_for(
            lambda: self.registered_windows(a11y),
            TIMEOUT,
            "the program's window in the accessibility registry",
            interval=0.2,
        )
        self.assertIn(("Vantrel", self.ROLE_FRAME), windows)
        self.alive()

    def tree(self, bus, reference, depth=0):
        """Name, role and description of reference and of everything under it."""
        node = self.accessible(bus, reference)
        properties = dbus.Interface(node, dbus.PROPERTIES_IFACE)
        found = [
            (
                str(properties.Get("org.a11y.atspi.Accessible", "Name", timeout=3)),
                int(node.GetRole(dbus_interface="org.a11y.atspi.Accessible", timeout=3)),
                str(properties.Get("org.a11y.atspi.Accessible", "Description", timeout=3)),
            )
        ]
        if depth < 8:
            for child in self.children(bus, reference):
                found += self.tree(bus, child, depth + 1)
        return found

    def quick_open_tree(self, a11y):
        root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        try:
            for app in self.children(a11y, root):
                if self.described(a11y, app)[0] == "Vantrel":
                    for window in self.children(a11y, app):
                        if self.described(a11y, window)[0] == "Quick Open":
                            return self.tree(a11y, window)
        except dbus.DBusException:  # the registry, or the window, is still being made
            pass
        return None

    def test_a_screen_reader_reads_the_quick_open_window(self):
        ROLE_LIST, ROLE_LIST_ITEM, ROLE_ENTRY, ROLE_TEXT = 31, 32, 79, 61
        a11y = self.start_accessibility_bus()
        self.start_watcher()
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "ab"}
        self.launch(presets=folders)
        self.wait_item()
        self.assertEqual(self.s.run_vantrel("--find", DBUS_SESSION_BUS_ADDRESS=self.bus_address)[0], 0)
        self.s.wait_for(lambda: self.s.top_windows("Quick Open"), TIMEOUT, "the quick-open window")
        tree = self.s.wait_for(
            lambda: self.quick_open_tree(a11y),
            TIMEOUT,
            "the quick-open window in the accessibility registry",
            interval=0.2,
        )
        roles = {(name, role) for name, role, _description in tree}
        self.assertTrue({("Find a preset", ROLE_ENTRY), ("Find a preset", ROLE_TEXT)} & roles, tree)
        self.assertIn(("Presets", ROLE_LIST), roles)
        items = [(name, description) for name, role, description in tree if role == ROLE_LIST_ITEM]
        self.assertEqual(items, [("Two A, in Second", folders["a"]), ("Two B, in Second", folders["b"])])
        self.alive()


class Languages(BusTrayCase):
    """The program started in a language reads its captions back in it: the tray's
    tooltip and menu as a host reads them, the window as a screen reader does. The
    captions the user gave (menu item 2's) stay as stored, whatever the language."""

    start_accessibility_bus = Accessibility.start_accessibility_bus
    described = Accessibility.described
    children = Accessibility.children
    accessible = staticmethod(Accessibility.accessible)

    def names_in(self, a11y, reference, depth=6):
        """The accessible names of a window and of everything in it."""
        name, _role = self.described(a11y, reference)
        names = [name]
        if depth:
            for child in self.children(a11y, reference):
                names += self.names_in(a11y, child, depth - 1)
        return names

    def window_names(self, a11y, title):
        root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
        try:
            for app in self.children(a11y, root):
                if self.described(a11y, app)[0] != "Vantrel":
                    continue
                for window in self.children(a11y, app):
                    if self.described(a11y, window)[0] == title:
                        return self.names_in(a11y, window)
        except dbus.DBusException:  # the registry, or an application, is still starting
            pass
        return None

    def read_back(self, lang, tooltip, commands, window):
        a11y = self.start_accessibility_bus()
        self.start_watcher()
        self.launch(hidden=False, LANG=lang, LANGUAGE="", LC_ALL="", LC_MESSAGES="")
        self.wait_item()
        self.assertEqual(str(self.properties()["ToolTip"][2]), tooltip)
        self.assertEqual(
            self.labels(self.menu()),
            ["Untitled", "_Second"] + ["Untitled"] * 8 + ["-", commands[0], commands[1], "-", commands[2] + " " * 51],
        )
        self.s.wait_for(self.s.main_window, TIMEOUT, "the window")
        names = self.s.wait_for(
            lambda: self.window_names(a11y, "Vantrel"),
            TIMEOUT,
            "the window in the accessibility registry",
            interval=0.2,
        )
        for caption in window:
            self.assertIn(caption, names)
        self.alive()

    def test_German(self):
        self.read_back(
            "de_DE.UTF-8",
            "Klick: anzeigen / Rechtsklick: Menü",
            ["_Hilfe", "_Einrichten", "_Beenden"],
            ["Einstellungen", "Hilfe", "Beenden", "Ausblenden", "Untitled"],
        )

    def test_French(self):
        self.read_back(
            "fr_FR.UTF-8",
            "Clic\u00a0: afficher / Clic droit\u00a0: menu",
            ["_Aide", "_Configurer", "_Quitter"],
            ["Paramètres", "Aide", "Quitter", "Masquer", "Untitled"],
        )

    def test_English_locale_keeps_the_texts_as_they_are(self):
        self.read_back(
            "en_GB.UTF-8", TOOLTIP, ["_Help", "_Configure", "E_xit"], ["Settings", "Help", "Exit", "Hide", "Untitled"]
        )


class MenuExport(BusTrayCase):
    """The tray menu as a host that draws it reads it."""

    def test_captions_without_AboutToShow_and_a_preset_opens_its_folder(self):
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.start_watcher()
        self.launch(presets=folders)
        self.wait_item()
        menu = self.menu()
        # Read straight away, as not every host announces the opening.
        top = self.layout(menu)
        self.assertEqual([self.label(p) for _i, p, _c in top], TOP_LABELS)
        for _i, props, children in top[:10]:
            self.assertEqual(str(props["children-display"]), "submenu")
            self.assertEqual(len(children), 8)
        second = [(int(i), self.label(p)) for i, p, _c in top[1][2]]
        self.assertEqual([label for _i, label in second], ["Two %s" % b.upper() for b in "abcdefgh"])
        # waybar's way: the opening of the submenu, then the click, as event groups.
        unknown = menu.EventGroup(
            dbus.Array(
                [
                    (dbus.Int32(top[1][0]), "opened", dbus.Int32(0, variant_level=1), dbus.UInt32(0)),
                    (dbus.Int32(second[2][0]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0)),
                ],
                signature="(isvu)",
            ),
            timeout=2,
        )
        self.assertEqual(list(unknown), [])
        opens = self.s.wait_for(self.s.opens, 10, "the open request of Two C")
        self.assertIn("menu2-c", opens[0][0])
        # Plasma's and GNOME's way: one event.
        menu.Event(dbus.Int32(second[0][0]), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0), timeout=2)
        opens = self.s.wait_for(lambda: len(self.s.opens()) > 1 and self.s.opens(), 10, "the open request of Two A")
        self.assertEqual(len(opens), 2, opens)
        self.assertIn("menu2-a", opens[1][0])
        self.s.check(self.s.main_window() is None, "choosing a preset showed the main window")
        self.alive()

    def test_a_renamed_caption_is_announced_at_once(self):
        self.start_watcher()
        self.launch(hidden=False)
        self.wait_item()
        menu = self.menu()
        self.assertEqual(self.labels(menu)[2], "Untitled")
        window = self.s.wait_for(self.s.main_window, TIMEOUT, "the window")
        self.signals.clear()
        # Settings > Add/Modify Menu Item > 03, a new caption, OK.
        self.s.activate(window)
        self.s.key("alt+s", "a", "Down", "Down", "Return")
        dialog = self.s.wait_for(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog")[0]
        self.s.activate(dialog)
        self.s.key("Tab", "Tab", "ctrl+a")
        self.s.type("Third")
        self.s.key("Tab", "space")
        self.s.wait_gone(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog to close")
        self.s.wait_for(lambda: self.pump() or "LayoutUpdated" in self.signals, 5, "LayoutUpdated")
        self.assertEqual(self.labels(menu)[2], "Third")
        self.alive()

    def expect_menu_while_shown(self, desktop, offered):
        self.start_watcher()
        self.launch(desktop=desktop)
        self.wait_item()
        menu = self.menu()
        self.assertEqual(self.labels(menu), TOP_LABELS)
        self.signals.clear()
        self.call("Activate")
        window = self.s.wait_for(self.s.main_window, TIMEOUT, "Activate to show the main window")
        if offered:
            self.assertEqual(self.labels(menu), TOP_LABELS)
        else:
            self.s.wait_for(lambda: self.pump() or "LayoutUpdated" in self.signals, 5, "LayoutUpdated")
            self.assertEqual(self.labels(menu), [])
            # Hidden again, the menu is back.
            self.s.close_box(window)
            self.assertEqual(self.labels(menu), TOP_LABELS)
        self.alive()

    def test_KDE_gets_no_menu_while_the_window_is_shown(self):
        self.expect_menu_while_shown("KDE", offered=False)

    def test_GNOME_draws_the_menu_either_way(self):
        self.expect_menu_while_shown("GNOME", offered=True)


class NoSessionBus(unittest.TestCase):
    """A bare X session: no bus address, so libdbus starts a bus for the program
    (dbus-launch, libdbus's autolaunch on X11), and does so again for each new
    connection to the session bus the program opens. The program and Qt share
    one connection: dbus-launch runs once, whether the window starts shown or
    hidden. Counted from outside, by strace: libdbus runs dbus-launch by its
    absolute path, so a stand-in on PATH would see nothing."""

    def setUp(self):
        self.assertTrue(os.access(VANTREL, os.X_OK), "VANTREL must name the built program")
        self.s = Session(VANTREL, ARTIFACTS, "sni-" + self.id().rsplit(".", 1)[-1])
        self.s.__enter__()
        self.addCleanup(self.s.close)
        self.s.start_desktop()

    def launches(self, trace, program):
        """The programs the traced process tree started, by their path."""
        started = []
        for line in BusTrayCase.read(trace).splitlines():
            pid, call = line.split(None, 1)
            if call.startswith("execve(") and call.rstrip().endswith("= 0"):
                started.append(call[len('execve("') :].split('"', 1)[0])
            self.pids.add(int(pid))
        return [path for path in started if os.path.basename(path) == program]

    def end_the_bus(self):
        """The bus dbus-launch started and the watcher it leaves behind."""
        for pid in self.pids:
            try:
                with open("/proc/%d/comm" % pid) as f:
                    if f.read().strip() in ("dbus-daemon", "dbus-launch"):
                        os.kill(pid, signal.SIGTERM)
            except (FileNotFoundError, ProcessLookupError):
                pass

    def started_buses(self, hidden):
        """How often the program ran dbus-launch and dbus-daemon, from its launch
        until its icon was in the X11 tray (and its window shown) and it ended."""
        self.pids = set()
        self.addCleanup(self.end_the_bus)
        self.s.write_settings({"Data": {"Form State": "1" if hidden else "2"}})
        trace = os.path.join(self.s.root, "trace.log")
        env = self.s.env(HOME=self.s.root)
        del env["DBUS_SESSION_BUS_ADDRESS"]
        program = self.s.start_detached(
            "vantrel",
            ["strace", "-f", "-qq", "-e", "trace=execve", "-e", "signal=none", "-o", trace, VANTREL],
            env=env,
            log=os.path.join(self.s.root, "vantrel.log"),
        )
        # The icon goes into the X11 tray once the tray's connection has said the
        # bus has no tray host, and Qt's tray icon has asked the bus too.
        self.s.wait_for(self.s.tray_icon, TIMEOUT, "the icon in the X11 tray")
        if not hidden:
            self.s.wait_for(self.s.main_window, TIMEOUT, "the window")
        self.s.end(program)  # strace has written all it saw
        return self.launches(trace, "dbus-launch"), self.launches(trace, "dbus-daemon"), BusTrayCase.read(trace)

    def test_a_hidden_start_starts_one_bus(self):
        launched, daemons, trace = self.started_buses(hidden=True)
        self.assertEqual(len(launched), 1, trace)
        self.assertEqual(len(daemons), 1, trace)

    def test_a_shown_start_starts_one_bus(self):
        launched, daemons, trace = self.started_buses(hidden=False)
        self.assertEqual(len(launched), 1, trace)
        self.assertEqual(len(daemons), 1, trace)


if __name__ == "__main__":
    unittest.main()
