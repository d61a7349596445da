# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program with a StatusNotifierItem host on a private session bus.

Desktops such as KDE Plasma and GNOME (with its AppIndicator extension) show tray
icons through org.kde.StatusNotifierWatcher on the session bus instead of the X11
tray. Each case starts Xvfb with openbox but no X11 tray, a private dbus-daemon,
a minimal watcher and host (sni_watcher.py), and the program; it then acts as a
host would: reads the item's properties and calls Activate and ContextMenu.

Run one case:  VANTREL=<built vantrel> python3 test_sni.py Sni.test_activate_shows_the_hidden_window
"""

import json
import os
import sys
import time
import unittest

import dbus

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
from vdesk import Session  # noqa: E402

VANTREL = os.environ.get("VANTREL", "")
ARTIFACTS = os.environ.get("VANTREL_ARTIFACTS", os.getcwd())
ITEM = "org.kde.StatusNotifierItem"
DBUSMENU = "com.canonical.dbusmenu"
TOOLTIP = "Click to show / Right-click for menu"
TIMEOUT = 15


class BusTrayCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(VANTREL, os.X_OK), "VANTREL must name the built program")
        self.s = Session(VANTREL, ARTIFACTS, "sni-" + self.id().rsplit(".", 1)[-1], tray=False)
        self.s.__enter__()
        self.addCleanup(self.s.close)
        self.bus_address = "unix:path=" + os.path.join(self.s.root, "bus")
        self.s.start_detached("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                              "--address=" + self.bus_address])
        self.s.wait_for(lambda: os.path.exists(self.bus_address[len("unix:path="):]), 10, "the session bus")
        self.registrations = os.path.join(self.s.root, "items.log")
        watcher_log = os.path.join(self.s.root, "watcher.log")
        self.s.start_detached("watcher", [sys.executable, os.path.join(HERE, "sni_watcher.py"), self.registrations],
                              env=self.s.env(DBUS_SESSION_BUS_ADDRESS=self.bus_address), log=watcher_log)
        self.s.wait_for(lambda: "ready" in self.read(watcher_log), 10, "the StatusNotifierWatcher")
        self.bus = dbus.bus.BusConnection(self.bus_address)
        self.addCleanup(self.bus.close)

    @staticmethod
    def read(path):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def wait_item(self):
        entry = self.s.wait_for(self.registered, TIMEOUT, "a StatusNotifierItem to register")
        self.item = self.bus.get_object(entry["service"], entry["path"], introspect=False)
        return self.item

    def registered(self):
        try:
            with open(self.registrations) as f:
                lines = [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return None
        return lines[0] if lines else None

    def properties(self):
        return dbus.Interface(self.item, dbus.PROPERTIES_IFACE).GetAll(ITEM)


class Sni(BusTrayCase):
    # -- the program and its item ------------------------------------------------------
    def launch_hidden(self, presets=None):
        stored = {"Data": {"Form State": "1", "Menu 02": "Second"}, "Menu 02": {}}
        for b, path in (presets or {}).items():
            stored["Menu 02"]["Button2%s" % b] = "Two %s" % b.upper()
            stored["Menu 02"]["Button2%s Path" % b] = path
        self.s.write_settings(stored)
        # A host that tells the program of a right click (as KDE Plasma does).
        self.vantrel = self.s.start_vantrel(DBUS_SESSION_BUS_ADDRESS=self.bus_address, XDG_CURRENT_DESKTOP="KDE")
        self.wait_item()
        self.s.check(self.s.main_window() is None, "Hide on Startup was set, but the window is shown")
        return self.item

    def call(self, method, x=400, y=300):
        # A host passes where the click was.
        self.s.x("xdotool", "mousemove", str(x), str(y))
        getattr(dbus.Interface(self.item, ITEM), method)(dbus.Int32(x), dbus.Int32(y), ignore_reply=True)
        self.bus.flush()

    def expect_no_popup(self, what):
        time.sleep(1.5)
        self.s.check(not self.s.popups(), what)

    def alive(self):
        self.s.check(self.vantrel.poll() is None, "vantrel ended: %s" % self.s.output(self.vantrel))

    # -- the cases ---------------------------------------------------------------------
    def test_item_shows_the_icon_and_the_tooltip(self):
        self.launch_hidden()
        props = self.properties()
        tooltip = props["ToolTip"]
        self.assertEqual(str(tooltip[2]), TOOLTIP)
        sizes = sorted((int(w), int(h)) for w, h, _data in props["IconPixmap"])
        self.assertIn((32, 32), sizes, "icon sizes offered to the host: %s" % sizes)
        for w, h, data in props["IconPixmap"]:
            self.assertEqual(len(data), int(w) * int(h) * 4)
        self.assertEqual(str(props["Status"]), "Active")
        self.assertFalse(bool(props["ItemIsMenu"]), "a host would send no Activate for a left click")
        # No menu of the item's own: a host asks the program with ContextMenu, and the
        # program pops its menu up only while the window is hidden.
        self.assertEqual(str(props["Menu"]), "/NO_DBUSMENU")
        self.alive()

    def test_activate_shows_the_hidden_window(self):
        self.launch_hidden()
        self.call("Activate")
        self.s.wait_for(self.s.main_window, TIMEOUT, "Activate to show the main window")
        self.alive()

    def test_context_menu_pops_up_the_presets_while_hidden_only(self):
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.launch_hidden(folders)
        self.call("ContextMenu")
        self.s.wait_for(self.s.popups, TIMEOUT, "ContextMenu to pop up the tray menu")
        self.s.choose_preset_2c(folders["c"])

        self.call("Activate")
        self.s.wait_for(self.s.main_window, TIMEOUT, "Activate to show the main window")
        self.call("ContextMenu")
        self.expect_no_popup("ContextMenu popped up a menu while the window is shown")
        self.alive()


class MenuExport(BusTrayCase):
    """The tray menu handed to the host, as a host that draws it would see it."""

    def start_probe(self, desktop):
        probe = os.environ.get("TRAYEXPORT_PROBE", "")
        self.assertTrue(os.access(probe, os.X_OK), "TRAYEXPORT_PROBE must name the built probe")
        self.log = os.path.join(self.s.root, "probe.log")
        self.s.start_detached("probe", [probe], log=self.log,
                              env=self.s.env(DBUS_SESSION_BUS_ADDRESS=self.bus_address, XDG_CURRENT_DESKTOP=desktop))
        self.wait_item()
        self.s.wait_for(lambda: "offered" in self.read(self.log), TIMEOUT, "the probe to start")
        return self.read(self.log)

    def layout(self, menu):
        _revision, (_id, _props, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
        return [(int(i), {str(k): v for k, v in p.items()}, c) for i, p, c in children]

    @staticmethod
    def label(props):
        return str(props.get("label", "")) if str(props.get("type", "")) != "separator" else "-"

    def test_GNOME(self):
        self.assertIn("offered 1", self.start_probe("ubuntu:GNOME"))
        path = str(self.properties()["Menu"])
        self.assertNotEqual(path, "/NO_DBUSMENU")
        menu = dbus.Interface(self.bus.get_object(self.registered()["service"], path, introspect=False), DBUSMENU)
        # A host announces the opening; the captions the grid holds now are the ones drawn.
        menu.AboutToShow(0)
        top = self.layout(menu)
        self.assertEqual([self.label(p) for _i, p, _c in top],
                         ["Untitled", "_Second"] + ["Untitled"] * 8 +
                         ["-", "_Help", "_Configure", "-", "E_xit" + " " * 51])
        second = [(int(i), self.label(p)) for i, p, _c in top[1][2]]
        self.assertEqual([label for _i, label in second], ["", "", "Two C", "", "", "", "", ""])
        menu.Event(dbus.Int32(second[2][0]), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))
        self.s.wait_for(lambda: "open /data/two c" in self.read(self.log), 10, "the open request of Two C")

    def test_KDE(self):
        # Plasma asks the program with ContextMenu when the item has no menu.
        self.assertIn("offered 0", self.start_probe("KDE"))
        self.assertEqual(str(self.properties()["Menu"]), "/NO_DBUSMENU")


if __name__ == "__main__":
    unittest.main()
