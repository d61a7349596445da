# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a real X desktop, driven as a person would.

Run one case:  VANTREL=<built vantrel> python3 test_desktop.py Lifecycle.test_first_start
(VANTREL_ARTIFACTS names the folder that keeps screenshots of failures.)
"""

import os
import signal
import subprocess
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vdesk import Session  # noqa: E402

VANTREL = os.environ.get("VANTREL", "")
ARTIFACTS = os.environ.get("VANTREL_ARTIFACTS", os.getcwd())
MENU_KEYS = ["Menu %02d" % m for m in range(1, 11)]
START_TIMEOUT = 15


def untitled_file():
    return {"Data": {key: "Untitled" for key in MENU_KEYS}}


class DesktopCase(unittest.TestCase):
    tray = True

    def setUp(self):
        self.assertTrue(os.access(VANTREL, os.X_OK), "VANTREL must name the built program")
        self.s = Session(VANTREL, ARTIFACTS, self.id().split(".", 1)[-1].replace(".", "-"), tray=self.tray)
        self.s.__enter__()
        self.addCleanup(self._cleanup)

    def _cleanup(self):
        outcome = getattr(self, "_outcome", None)
        errors = getattr(outcome, "errors", []) if outcome else []
        if any(error for _test, error in errors) and not getattr(self.s, "shots", 0):
            print("screenshot at the failure: %s" % self.s.screenshot("teardown"))
        self.s.close()

    # Helpers acting on the program.
    def launch(self, **env):
        process = self.s.start_vantrel(**env)
        return process

    def wait_shown(self, what="the main window to be shown"):
        return self.s.wait_for(self.s.main_window, START_TIMEOUT, what)

    def wait_hidden(self, what="the main window to go away"):
        self.s.wait_gone(self.s.main_window, 10, what)

    def wait_tray_icon(self):
        """The tray icon, once the tray has put it in its place: a tray that has just taken an
        icon in may still move it as it lays out its row."""
        last = []

        def settled():
            icon = self.s.tray_icon()
            place = icon and (icon.x, icon.y, icon.width, icon.height)
            settled_icon = icon if place and last and last[-1] == place else None
            last.append(place)
            return settled_icon
        return self.s.wait_for(settled, START_TIMEOUT, "the tray icon", interval=0.2)

    def tray_click(self, icon, done, what, button=1):
        """Clicks the tray icon until `done`. The first click on an icon the tray has only just
        taken in can reach the tray rather than the icon (the program never hears of it), so
        it is clicked again, up to three times, while nothing happened."""
        for _attempt in range(3):
            icon = self.s.tray_icon() or icon  # the tray may have moved it meanwhile
            self.s.click(*icon.centre(), button=button)
            try:
                return self.s.wait_for(done, 4, what, quiet=True)
            except AssertionError:
                pass
        return self.s.wait_for(done, 1, what)

    def close_box(self, window, done=None):
        """alt+F4, the window manager's Close, on the window, until `done` (by default: the window
        is gone). A busy machine can lose the key between the window manager's grabs, so it
        is pressed again, up to three times, while nothing happened."""
        done = done or (lambda: self.s.main_window() is None)
        for _attempt in range(3):
            self.s.activate(window)
            self.s.key("alt+F4")
            try:
                self.s.wait_for(done, 3, "the close box to act", quiet=True)
                return
            except AssertionError:
                continue
        self.s.fail("the close box did nothing")

    def exit_button(self, window):
        # "E&xit" is the left half of the bottom bar; the client area is the bottom 293 px.
        self.s.click(window.x + 40, window.y + window.height - 293 + 264 + 12)

    def preset_point(self, window, button):
        tops = [0, 430, 870, 1300, 1740, 2170, 2610, 3050]
        body_top = window.y + window.height - 293
        return window.x + 82, body_top + 28 + (tops[button] + 217) // 15

    def expect_exit(self, process, status=0):
        self.assertEqual(self.s.stop(process), status, self.s.output(process))

    def assert_alive(self, process):
        self.s.check(process.poll() is None, "vantrel ended: %s" % self.s.output(process))


class NoDisplay(unittest.TestCase):
    def test_says_why_and_exits_1(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        result = subprocess.run([VANTREL], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().strip(), "vantrel: cannot start: no graphical display (DISPLAY is not set)")

    def test_display_nobody_answers_on_says_why_and_exits_1(self):
        free = next(n for n in range(4000, 5000) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["DISPLAY"] = ":%d" % free
        result = subprocess.run([VANTREL], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().strip(),
                         "vantrel: cannot start: no graphical display (nothing answers on DISPLAY :%d)" % free)


class Lifecycle(DesktopCase):
    def test_first_start_shows_window_and_close_box_hides(self):
        vantrel = self.launch()
        window = self.wait_shown()
        self.wait_tray_icon()
        self.s.check(window.width == 169, "window width %d" % window.width)
        self.s.check(self.s.settings_bytes() is None, "the first start wrote settings before any close request")

        self.close_box(window)
        self.wait_hidden("the close box to hide the window")
        self.s.wait_for(self.s.settings_bytes, 5, "the close request to save the menu captions")
        self.assert_alive(vantrel)
        self.s.check(self.s.tray_icon() is not None, "the tray icon left with the window")
        self.assertEqual(self.s.settings(), untitled_file())

        # A left click on the tray icon brings it back.
        self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray left click to show the window")

    def test_hidden_on_startup_and_tray_click_shows(self):
        stored = untitled_file()
        stored["Data"]["Form State"] = "1"
        self.s.write_settings(stored)
        before = self.s.settings_bytes()
        vantrel = self.launch()
        icon = self.wait_tray_icon()
        self.s.check(self.s.main_window() is None, "Form State 1 started the window shown")
        self.tray_click(icon, self.s.main_window, "a tray left click to show the hidden window")
        self.assert_alive(vantrel)
        self.assertEqual(self.s.settings_bytes(), before, "showing the window wrote settings")

    def test_exit_saves_captions_and_ends_with_0(self):
        self.s.write_settings({"Data": {"Menu 01": "Work", "Menu 02": ""}})
        vantrel = self.launch()
        window = self.wait_shown()
        self.wait_tray_icon()
        self.s.check({"vantrel.lock", "vantrel.socket"} <= set(os.listdir(self.s.runtime)),
                     "no lock or socket in %s" % os.listdir(self.s.runtime))
        self.exit_button(window)
        self.expect_exit(vantrel)
        expected = untitled_file()
        expected["Data"]["Menu 01"] = "Work"
        self.assertEqual(self.s.settings(), expected)
        self.assertEqual([n for n in os.listdir(self.s.runtime) if n.startswith("vantrel")], [],
                         "the program left its lock or socket behind")

    def test_termination_signals_save_and_end_with_0(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                stored = {"Data": {"Form State": "1", "Menu 03": "Three"}}
                self.s.write_settings(stored)
                vantrel = self.launch()
                self.wait_tray_icon()
                os.kill(vantrel.pid, number)
                self.expect_exit(vantrel)
                expected = untitled_file()
                expected["Data"].update({"Form State": "1", "Menu 03": "Three"})
                self.assertEqual(self.s.settings(), expected)
                self.s.wait_gone(self.s.tray_icon, 5, "the tray icon to leave with the program")

    def test_termination_while_a_dialog_is_open(self):
        self.s.write_settings({"Data": {"Menu 02": "Two"}})
        vantrel = self.launch()
        window = self.wait_shown()
        self.s.activate(window)
        self.s.key("alt+s", "a", "Down", "Return")
        dialog = self.s.wait_for(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog")[0]
        self.s.activate(dialog)
        self.s.key("Tab", "Tab", "ctrl+a")
        self.s.type("Not confirmed")
        os.kill(vantrel.pid, signal.SIGTERM)
        self.expect_exit(vantrel)
        expected = untitled_file()
        expected["Data"]["Menu 02"] = "Two"
        self.assertEqual(self.s.settings(), expected)

    def test_layout_position_and_size(self):
        self.launch()
        self.wait_shown()

        def placed():
            window = self.s.main_window()
            if window and (window.width, window.x, window.y + window.height - 293) == (169, 25, 131):
                return window
            self.last = window
            return None

        try:
            # The window manager may map it first and place it a moment later.
            window = self.s.wait_for(placed, 5, "the window at its place", quiet=True)
        except AssertionError:
            w = self.last
            self.s.fail("client area %dx%d+%d+%d (body from %d), wanted 169 x 293 at 25,131"
                        % (w.width, w.height, w.x, w.y, w.y + w.height - 293))
        self.s.check(window.height >= 293, "client height %d" % window.height)
        print("layout screenshot: %s" % self.s.screenshot("layout"))


class Presets(DesktopCase):
    NAMES = ["plain", "-x", "with space", "it's \"quoted\"", "cost $HOME; rm -rf x", "ünï"]

    def test_left_release_opens_the_folder(self):
        folders = [self.s.make_folder(name) for name in self.NAMES]
        presets = {"Button1%s Path" % "abcdefgh"[i]: path for i, path in enumerate(folders)}
        presets.update({"Button1%s" % "abcdefgh"[i]: "P%d" % i for i in range(len(folders))})
        self.s.write_settings({"Menu 01": presets})
        before = self.s.settings_bytes()
        self.launch()
        window = self.wait_shown()
        for i, path in enumerate(folders):
            with self.subTest(folder=os.path.basename(path)):
                self.s.click(*self.preset_point(window, i))
                opens = self.s.wait_for(lambda: len(self.s.opens()) > i and self.s.opens(), 10,
                                        "an open request for %r" % path)
                self.assertEqual(len(opens), i + 1, opens)
                self.assertEqual(len(opens[i]), 1, "the opener got more than the address: %r" % opens[i])
                url = urllib.parse.urlsplit(opens[i][0])
                self.assertEqual(url.scheme, "file", opens[i])
                self.assertEqual(urllib.parse.unquote(url.path), path)
        self.assertEqual(self.s.settings_bytes(), before)

    def test_empty_preset_shows_the_message(self):
        self.s.write_settings({"Menu 01": {"Button1a": "nothing here"}})
        before = self.s.settings_bytes()
        vantrel = self.launch()
        window = self.wait_shown()
        self.s.click(*self.preset_point(window, 0))
        box = self.s.wait_for(lambda: [w for w in self.s.top_windows("Vantrel") if w.id != window.id], 10,
                              "the message box")[0]
        self.s.check(box.width < 400, "the message box looks wrong: %r" % box)
        self.s.key("Return")
        self.s.wait_gone(lambda: [w for w in self.s.top_windows("Vantrel") if w.id != window.id], 10,
                         "the message box to close")
        self.assertEqual(self.s.opens(), [])
        self.assertEqual(self.s.settings_bytes(), before)
        self.assert_alive(vantrel)


class TrayMenu(DesktopCase):
    def test_popup_opens_a_preset_while_hidden_only(self):
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        stored = {"Data": {"Form State": "1", "Menu 02": "Second"},
                  "Menu 02": {"Button2%s Path" % b: path for b, path in folders.items()}}
        stored["Menu 02"].update({"Button2%s" % b: "Two %s" % b.upper() for b in folders})
        self.s.write_settings(stored)
        vantrel = self.launch()
        icon = self.wait_tray_icon()
        self.tray_click(icon, self.s.popups, "the tray popup", button=3)
        self.s.choose_preset_2c(folders["c"])

        # With the window shown a right click pops up nothing.
        self.tray_click(icon, self.s.main_window, "a tray left click to show the window")
        self.s.click(*icon.centre(), button=3)
        try:
            self.s.wait_for(self.s.popups, 1.5, "a popup (none expected)")
        except AssertionError:
            pass
        else:
            self.s.fail("a right click on the tray icon popped up a menu while the window is shown")
        self.assertEqual(len(self.s.opens()), 1)
        self.assert_alive(vantrel)


class OnePerUser(DesktopCase):
    def test_second_launch_brings_the_first_forward_and_ends(self):
        stored = untitled_file()
        stored["Data"]["Form State"] = "1"
        self.s.write_settings(stored)
        first = self.launch()
        self.wait_tray_icon()
        self.s.check(self.s.main_window() is None, "started shown")
        before = self.s.settings_bytes()
        stamp = os.stat(self.s.settings_path()).st_mtime_ns

        second = self.s.start_vantrel(name="second")
        self.expect_exit(second)
        self.wait_shown("the first program to come forward")
        panel = self.s.tray_panel()
        icons = [w for _d, w in self.s.tree(panel.id) if w.klass == "Vantrel" and self.s.viewable(w)]
        self.assertEqual(len(icons), 1, "tray icons: %r" % icons)
        self.assert_alive(first)
        self.assertEqual(self.s.settings_bytes(), before)
        self.assertEqual(os.stat(self.s.settings_path()).st_mtime_ns, stamp, "the second launch wrote the file")

    def test_launches_at_the_same_moment_leave_one_program(self):
        launches = [self.s.start_vantrel(name="launch%d" % i) for i in range(3)]
        self.wait_shown()
        self.wait_tray_icon()
        # All but one end on their own, with status 0, having told the one that stays.
        ended = self.s.wait_for(lambda: [p for p in launches if p.poll() is not None] if
                                sum(p.poll() is not None for p in launches) == 2 else None, 15,
                                "two of the three launches to end")
        self.assertEqual([p.returncode for p in ended], [0, 0], [self.s.output(p) for p in ended])
        panel = self.s.tray_panel()
        icons = [w for _d, w in self.s.tree(panel.id) if w.klass == "Vantrel" and self.s.viewable(w)]
        self.assertEqual(len(icons), 1, "tray icons: %r" % icons)
        self.assertEqual(len(self.s.top_windows("Vantrel")), 1)

    def test_stale_lock_of_a_killed_program_is_taken_over(self):
        crashed = self.launch()
        self.wait_shown()
        os.kill(crashed.pid, signal.SIGKILL)
        self.s.stop(crashed)
        self.s.wait_gone(self.s.tray_icon, 10, "the killed program's icon to go")
        again = self.s.start_vantrel(name="again")
        self.wait_shown("a new start after a crash")
        self.wait_tray_icon()
        self.assert_alive(again)


class LateTrayHost(DesktopCase):
    tray = False

    def test_reachable_without_tray_and_hides_once_it_arrives(self):
        stored = untitled_file()
        stored["Data"]["Form State"] = "1"
        self.s.write_settings(stored)
        vantrel = self.launch()
        window = self.wait_shown("the window to be shown while there is no tray")
        # No tray to come back from: the close box minimises instead of hiding.
        self.close_box(window, lambda: "_NET_WM_STATE_HIDDEN" in self.s.x("xprop", "-id", window.id, "_NET_WM_STATE"))
        self.assert_alive(vantrel)

        self.s.start_tray()
        icon = self.s.wait_for(self.s.tray_icon, 30, "the icon to appear in the late tray")
        window = self.tray_click(icon, self.s.main_window, "a tray click to bring the window back")
        self.close_box(window)
        self.wait_hidden("the close box to hide into the tray now")
        self.s.check(self.s.tray_icon() is not None, "the icon left the tray")
        self.assert_alive(vantrel)


class StoreGone(DesktopCase):
    def test_saves_fail_silently_and_the_program_goes_on(self):
        self.s.write_settings({"Data": {"Menu 01": "Kept in memory"}})
        vantrel = self.launch()
        window = self.wait_shown()
        folder = os.path.join(self.s.config, "Vantrel")
        os.rename(folder, folder + ".away")
        with open(folder, "w") as f:
            f.write("not a folder")

        # Settings > Hide on Startup: one save, which fails.
        self.s.activate(window)
        self.s.key("alt+s", "h")
        self.s.wait_for(lambda: "could not save" in self.s.output(vantrel), 10, "the warning line")
        warnings = [line for line in self.s.output(vantrel).splitlines() if "could not save" in line]
        self.assertEqual(len(warnings), 1, self.s.output(vantrel))

        # The close box saves the captions (failing again) and still hides.
        self.close_box(window)
        self.wait_hidden()
        self.assert_alive(vantrel)
        self.s.check(not self.s.top_windows("Vantrel") and not self.s.popups(), "a window or message appeared")
        window = self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray left click to show the window")
        self.exit_button(window)
        self.expect_exit(vantrel)
        with open(folder) as f:
            self.assertEqual(f.read(), "not a folder")


class HandEdited(DesktopCase):
    VALUES = {"Menu 01": "  padded  ", "Menu 02": "a=b; c, d", "Menu 03": "back\\slash \\n", "Menu 04": "ünïcödé €",
              "Menu 05": "&Access & more", "Menu 06": "#not a comment", "Menu 07": "[not a section]",
              "Menu 08": "\"quoted\"", "Menu 09": "two\nlines", "Menu 10": "x" * 300}

    def test_close_request_keeps_what_was_written_by_hand(self):
        stored = {"Data": dict(self.VALUES, **{"Form State": "2"}),
                  "Menu 04": {"Button4d": " spaced ", "Button4d Path": "/tmp/a b/;$x", "Button4e": ""}}
        self.s.write_settings(stored)
        vantrel = self.launch()
        window = self.wait_shown()
        self.close_box(window)
        self.wait_hidden()
        window = self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray left click to show the window")
        self.exit_button(window)
        self.expect_exit(vantrel)
        self.assertEqual(self.s.settings(), stored)


class Rename(DesktopCase):
    def test_renamed_menu_item_survives_a_restart(self):
        self.s.write_settings({"Menu 03": {"Button3a": "keep", "Button3a Path": "/keep"}})
        vantrel = self.launch()
        window = self.wait_shown()
        self.s.activate(window)
        self.s.key("alt+s", "a", "Down", "Down", "Return")
        dialog = self.s.wait_for(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10,
                                 "the Add/Modify dialog")[0]
        self.s.activate(dialog)
        self.s.key("Tab", "Tab", "ctrl+a")
        self.s.type("Third")
        self.s.key("Tab", "space")
        self.s.wait_gone(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog to close")
        self.exit_button(window)
        self.expect_exit(vantrel)

        stored = self.s.settings()
        self.assertEqual(stored["Data"]["Menu 03"], "Third")
        self.assertEqual(stored["Menu 03"], {"Button3a": "keep", "Button3a Path": "/keep"})
        # The next start reads it back: its own close request writes it again.
        again = self.s.start_vantrel(name="again")
        window = self.wait_shown()
        self.exit_button(window)
        self.expect_exit(again)
        self.assertEqual(self.s.settings(), stored)


if __name__ == "__main__":
    unittest.main(verbosity=2)
