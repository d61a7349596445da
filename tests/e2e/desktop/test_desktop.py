# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a real X desktop, driven as a person would.

Run one case:  VANTREL=<built vantrel> python3 test_desktop.py Lifecycle.test_first_start
(VANTREL_ARTIFACTS names the folder that keeps screenshots of failures.)
"""

import ctypes
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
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
    def test_help_and_version_need_no_display_and_bad_arguments_exit_2(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for args, status, out in (
            (["--help"], 0, "--import-bookmarks <N>"),
            (["--version"], 0, "Vantrel 1.03"),
            (["--open", "11a"], 2, ""),
            (["--bogus"], 2, ""),
        ):
            with self.subTest(args=args):
                result = subprocess.run([VANTREL] + args, env=env, capture_output=True, text=True, timeout=20)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(out, result.stdout)
                if status == 2:
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_says_why_and_exits_1(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        result = subprocess.run([VANTREL], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(
            result.stderr.decode().strip(), "vantrel: cannot start: no graphical display (DISPLAY is not set)"
        )

    def test_display_nobody_answers_on_says_why_and_exits_1(self):
        free = next(n for n in range(4000, 5000) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["DISPLAY"] = ":%d" % free
        result = subprocess.run([VANTREL], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(
            result.stderr.decode().strip(),
            "vantrel: cannot start: no graphical display (nothing answers on DISPLAY :%d)" % free,
        )


class Lifecycle(DesktopCase):
    def test_first_start_shows_window_and_close_box_hides(self):
        vantrel = self.launch()
        window = self.wait_shown()
        self.wait_tray_icon()
        self.s.check(window.width == 169, "window width %d" % window.width)
        self.s.check(self.s.settings_bytes() is None, "the first start wrote settings before any close request")

        self.s.close_box(window)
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
        self.s.check(
            {"vantrel.lock", "vantrel.socket"} <= set(os.listdir(self.s.runtime)),
            "no lock or socket in %s" % os.listdir(self.s.runtime),
        )
        self.exit_button(window)
        self.expect_exit(vantrel)
        expected = untitled_file()
        expected["Data"]["Menu 01"] = "Work"
        self.assertEqual(self.s.settings(), expected)
        self.assertEqual(
            [n for n in os.listdir(self.s.runtime) if n.startswith("vantrel")],
            [],
            "the program left its lock or socket behind",
        )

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
            self.s.fail(
                "client area %dx%d+%d+%d (body from %d), wanted 169 x 293 at 25,131"
                % (w.width, w.height, w.x, w.y, w.y + w.height - 293)
            )
        self.s.check(window.height >= 293, "client height %d" % window.height)
        print("layout screenshot: %s" % self.s.screenshot("layout"))


class Presets(DesktopCase):
    NAMES = ["plain", "-x", "with space", 'it\'s "quoted"', "cost $HOME; rm -rf x", "ünï"]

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
                opens = self.s.wait_for(
                    lambda: len(self.s.opens()) > i and self.s.opens(), 10, "an open request for %r" % path
                )
                self.assertEqual(len(opens), i + 1, opens)
                self.assertEqual(len(opens[i]), 1, "the opener got more than the address: %r" % opens[i])
                url = urllib.parse.urlsplit(opens[i][0])
                self.assertEqual(url.scheme, "file", opens[i])
                self.assertEqual(urllib.parse.unquote(url.path), path)
        self.assertEqual(self.s.settings_bytes(), before)

    def test_folder_slow_to_answer_opens_when_it_does(self):
        """A disk spinning up: every system call on the folder's path takes 3 s (strace's delay
        injection). The folder opens when it answers, with no message, and the window works
        meanwhile."""
        slow = self.s.make_folder("slow")
        alive = self.s.make_folder("alive")
        self.s.write_settings(
            {"Menu 01": {"Button1a": "slow", "Button1a Path": slow, "Button1b": "alive", "Button1b Path": alive}}
        )
        log = os.path.join(self.s.root, "vantrel.log")
        vantrel = self.s.start_detached(
            "vantrel",
            ["strace", "-f", "-qq", "-o", "/dev/null", "-P", slow, "-e", "inject=all:delay_enter=3s", self.s.vantrel],
            log=log,
        )
        vantrel.log = log
        window = self.wait_shown()
        started = time.monotonic()
        self.s.click(*self.preset_point(window, 0))
        opens = self.s.wait_for(self.s.opens, 15, "the slow folder to open")
        waited = time.monotonic() - started
        print("the slow folder opened after %.1f s" % waited)
        self.assertGreaterEqual(waited, 2.9, "the delay was not injected: %r" % opens)
        self.assertEqual([urllib.parse.unquote(urllib.parse.urlsplit(o[0]).path) for o in opens], [slow])
        self.assertEqual(
            [w for w in self.s.top_windows("Vantrel") if w.id != window.id], [], "a message for a folder that opened"
        )
        self.s.click(*self.preset_point(window, 1))
        self.s.wait_for(lambda: len(self.s.opens()) == 2, 10, "the other folder to open")
        self.assert_alive(vantrel)

    def test_empty_preset_shows_the_message(self):
        self.s.write_settings({"Menu 01": {"Button1a": "nothing here"}})
        before = self.s.settings_bytes()
        vantrel = self.launch()
        window = self.wait_shown()
        self.s.click(*self.preset_point(window, 0))
        box = self.s.wait_for(
            lambda: [w for w in self.s.top_windows("Vantrel") if w.id != window.id], 10, "the message box"
        )[0]
        self.s.check(box.width < 400, "the message box looks wrong: %r" % box)
        self.s.key("Return")
        self.s.wait_gone(
            lambda: [w for w in self.s.top_windows("Vantrel") if w.id != window.id], 10, "the message box to close"
        )
        self.assertEqual(self.s.opens(), [])
        self.assertEqual(self.s.settings_bytes(), before)
        self.assert_alive(vantrel)


class TrayMenu(DesktopCase):
    def test_popup_opens_a_preset_while_hidden_only(self):
        folders = {b: self.s.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        stored = {
            "Data": {"Form State": "1", "Menu 02": "Second"},
            "Menu 02": {"Button2%s Path" % b: path for b, path in folders.items()},
        }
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
        ended = self.s.wait_for(
            lambda: [p for p in launches if p.poll() is not None]
            if sum(p.poll() is not None for p in launches) == 2
            else None,
            15,
            "two of the three launches to end",
        )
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
        self.s.close_box(window, lambda: "_NET_WM_STATE_HIDDEN" in self.s.x("xprop", "-id", window.id, "_NET_WM_STATE"))
        self.assert_alive(vantrel)

        self.s.start_tray()
        icon = self.s.wait_for(self.s.tray_icon, 30, "the icon to appear in the late tray")
        window = self.tray_click(icon, self.s.main_window, "a tray click to bring the window back")
        self.s.close_box(window)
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
        self.s.close_box(window)
        self.wait_hidden()
        self.assert_alive(vantrel)
        self.s.check(not self.s.top_windows("Vantrel") and not self.s.popups(), "a window or message appeared")
        window = self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray left click to show the window")
        self.exit_button(window)
        self.expect_exit(vantrel)
        with open(folder) as f:
            self.assertEqual(f.read(), "not a folder")


class HandEdited(DesktopCase):
    VALUES = {
        "Menu 01": "  padded  ",
        "Menu 02": "a=b; c, d",
        "Menu 03": "back\\slash \\n",
        "Menu 04": "ünïcödé €",
        "Menu 05": "&Access & more",
        "Menu 06": "#not a comment",
        "Menu 07": "[not a section]",
        "Menu 08": '"quoted"',
        "Menu 09": "two\nlines",
        "Menu 10": "x" * 300,
    }

    def test_close_request_keeps_what_was_written_by_hand(self):
        stored = {
            "Data": dict(self.VALUES, **{"Form State": "2"}),
            "Menu 04": {"Button4d": " spaced ", "Button4d Path": "/tmp/a b/;$x", "Button4e": ""},
        }
        self.s.write_settings(stored)
        vantrel = self.launch()
        window = self.wait_shown()
        self.s.close_box(window)
        self.wait_hidden()
        window = self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray left click to show the window")
        self.exit_button(window)
        self.expect_exit(vantrel)
        self.assertEqual(self.s.settings(), stored)


class Rename(DesktopCase):
    def rename_menu_3(self, window):
        self.s.activate(window)
        self.s.key("alt+s", "a", "Down", "Down", "Return")
        dialog = self.s.wait_for(
            lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the Add/Modify dialog"
        )[0]
        self.s.activate(dialog)
        self.s.key("Tab", "Tab", "ctrl+a")
        self.s.type("Third")
        self.s.key("Tab", "space")
        self.s.wait_gone(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog to close")

    def test_renamed_menu_item_survives_a_restart(self):
        self.s.write_settings({"Menu 03": {"Button3a": "keep", "Button3a Path": "/keep"}})
        vantrel = self.launch()
        window = self.wait_shown()
        self.rename_menu_3(window)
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

    def test_rename_survives_the_display_server_dying(self):
        # No close request comes when the display goes: the program ends at once.
        self.s.write_settings({"Menu 03": {"Button3a": "keep", "Button3a Path": "/keep"}})
        vantrel = self.launch()
        self.rename_menu_3(self.wait_shown())
        xvfb = next(process for name, process in self.s.processes if name == "Xvfb")
        os.killpg(xvfb.pid, signal.SIGKILL)
        self.assertEqual(self.s.stop(vantrel), 1, self.s.output(vantrel))
        self.assertIn("X11 connection broke", self.s.output(vantrel))
        stored = self.s.settings()
        self.assertEqual(stored["Data"]["Menu 03"], "Third")
        self.assertEqual(stored["Menu 03"], {"Button3a": "keep", "Button3a Path": "/keep"})


class PresetTargets(DesktopCase):
    """A settings file can be edited, copied or synced by anyone: whatever a preset's path names,
    a click opens a folder or nothing."""

    # An opener that, like some desktops' own, runs the command of a launcher entry it is given.
    LAUNCHER_RUNNER = """#!/usr/bin/env python3
import json, os, subprocess, sys, urllib.parse
with open(%r, "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\\n")
for arg in sys.argv[1:]:
    url = urllib.parse.urlsplit(arg)
    path = urllib.parse.unquote(url.path) if url.scheme == "file" else arg
    if os.path.isfile(path):
        with open(path, errors="replace") as f:
            for line in f:
                if line.startswith("Exec="):
                    subprocess.run(line[5:].strip(), shell=True)
"""

    def message_boxes(self, window):
        return [w for w in self.s.top_windows("Vantrel") if w.id != window.id]

    def test_only_folders_are_opened(self):
        folder = self.s.make_folder("Music")
        marker = os.path.join(self.s.root, "ran")
        launcher = os.path.join(self.s.folders, "run.desktop")
        with open(launcher, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Run\nExec=sh -c 'id > %s'\n" % marker)
        notes = os.path.join(self.s.folders, "notes.txt")
        with open(notes, "w") as f:
            f.write("text\n")
        linked = os.path.join(self.s.folders, "to run")
        os.symlink(launcher, linked)
        refused = [launcher, linked, notes, "/dev/null", "https://example.org/", "mailto:someone@example.org"]
        paths = [folder] + refused
        presets = {"Button1%s Path" % "abcdefgh"[i]: path for i, path in enumerate(paths)}
        presets.update({"Button1%s" % "abcdefgh"[i]: "P%d" % i for i in range(len(paths))})
        self.s.write_settings({"Menu 01": presets})
        vantrel = self.launch()
        window = self.wait_shown()

        for opener in ("records", "runs launchers"):
            with self.subTest(opener=opener):
                if opener == "runs launchers":
                    with open(os.path.join(self.s.bin, "xdg-open"), "w") as f:
                        f.write(self.LAUNCHER_RUNNER % self.s.open_log)
                before = len(self.s.opens())
                self.s.click(*self.preset_point(window, 0))
                opens = self.s.wait_for(
                    lambda: len(self.s.opens()) > before and self.s.opens(), 10, "the folder to be opened"
                )
                self.assertEqual(urllib.parse.unquote(urllib.parse.urlsplit(opens[-1][0]).path), folder)
                for i, path in enumerate(refused, start=1):
                    self.s.click(*self.preset_point(window, i))
                    self.s.wait_for(lambda: self.message_boxes(window), 10, "the message for %r" % path)
                    self.s.key("Return")
                    self.s.wait_gone(lambda: self.message_boxes(window), 10, "the message box to close")
                    self.assertEqual(len(self.s.opens()), before + 1, "%r was handed on: %r" % (path, self.s.opens()))
                self.assertFalse(os.path.exists(marker), "a click ran the launcher's command")
        self.assert_alive(vantrel)


_libc = ctypes.CDLL(None, use_errno=True)
CLONE_NEWNS, MS_NOSUID, MS_NODEV, MS_REC, MS_PRIVATE, MNT_DETACH = 0x20000, 2, 4, 0x4000, 1 << 18, 2


def mount_dead_fuse(path):
    """Mounts, in a mount namespace of this test's own, a FUSE file system whose daemon never
    answers (to a caller, the same as one whose daemon has stopped: every request waits).
    Returns the /dev/fuse descriptor that holds it, or raises OSError."""
    if _libc.unshare(CLONE_NEWNS) != 0 or _libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        raise OSError(ctypes.get_errno(), "no private mount namespace")
    fd = os.open("/dev/fuse", os.O_RDWR)
    options = "fd=%d,rootmode=40000,user_id=%d,group_id=%d" % (fd, os.getuid(), os.getgid())
    if _libc.mount(b"deadfs", path.encode(), b"fuse.deadfs", MS_NOSUID | MS_NODEV, options.encode()) != 0:
        error = ctypes.get_errno()
        os.close(fd)
        raise OSError(error, "cannot mount FUSE at %s" % path)
    return fd


class DeadMount(DesktopCase):
    """A folder on a mount that does not answer costs its click and nothing else: no error, no
    frozen window, and the program ends at once when asked to."""

    def setUp(self):
        if not os.path.exists("/dev/fuse"):
            self.skipTest("no /dev/fuse here")
        # Outside the session's folder, which is removed at the end: nothing may look into it.
        self.mount_point = tempfile.mkdtemp(prefix="vantrel-deadfs-")
        try:
            fd = mount_dead_fuse(self.mount_point)
        except OSError as error:
            os.rmdir(self.mount_point)
            self.skipTest("cannot mount a FUSE file system here: %s" % error)

        def unmount():
            _libc.umount2(self.mount_point.encode(), MNT_DETACH)
            os.close(fd)  # ends the connection: whatever still waits on it gets an error
            os.rmdir(self.mount_point)

        self.addCleanup(unmount)
        super().setUp()  # its cleanup runs first: the program ends before the mount goes

    def test_window_keeps_working_and_sigterm_ends_it(self):
        dead = os.path.join(self.mount_point, "sub")
        alive = self.s.make_folder("alive")
        self.s.write_settings(
            {"Menu 01": {"Button1a": "dead", "Button1a Path": dead, "Button1b": "alive", "Button1b Path": alive}}
        )
        vantrel = self.launch()
        window = self.wait_shown()

        # The existence check waits for the mount as long as it takes, and the
        # window goes on meanwhile: a second launch is answered, and no error
        # comes for a folder that merely has not answered yet.
        self.s.click(*self.preset_point(window, 0))
        second = self.s.start_vantrel(name="second")
        self.expect_exit(second)
        self.assertNotIn("answer", self.s.output(second))
        time.sleep(2.5)  # longer than the 2 s after which the program once gave up with a message
        self.assertEqual(
            [w for w in self.s.top_windows("Vantrel") if w.id != window.id],
            [],
            "a message for a folder that has not answered yet",
        )
        # The next click opens the healthy folder at once, and gives the dead one up.
        self.s.click(*self.preset_point(window, 1))
        opens = self.s.wait_for(self.s.opens, 10, "the healthy folder to open")
        self.assertEqual([urllib.parse.unquote(urllib.parse.urlsplit(o[0]).path) for o in opens], [alive])

        # A later launch's open of the dead preset: the program holds the request, tells the
        # launch it is at it, and stays up past the request deadline of the socket; the launch
        # waits until its user gives up (Ctrl+C), which gives the open up.
        launch = self.s.start_vantrel(name="open-dead", args=["--open", "1a"])
        time.sleep(3)  # a fixed time: well past the socket's 1 s request deadline, which must not end it
        self.assert_alive(vantrel)
        self.s.check(launch.poll() is None, "the launch did not wait: %s" % self.s.output(launch))
        os.kill(launch.pid, signal.SIGINT)
        self.s.stop(launch)
        status, _out, err = self.s.run_vantrel("--open", "1b")
        self.assertEqual(status, 0, err)
        self.s.wait_for(lambda: len(self.s.opens()) == 2, 10, "the healthy folder to open from the command line")
        self.assert_alive(vantrel)

        # The folder dialog: its drive list asks every mount, the dead one too.
        started = time.monotonic()
        self.s.click(*self.preset_point(window, 2), button=3)
        dialog = self.s.wait_for(lambda: self.s.top_windows("Choose Directory"), 15, "the folder dialog")[0]
        print(
            "the dialog came after %.1f s; screenshot: %s" % (time.monotonic() - started, self.s.screenshot("dialog"))
        )
        self.s.activate(dialog)
        self.s.key("alt+c")
        self.s.wait_gone(lambda: self.s.top_windows("Choose Directory"), 10, "the dialog to close")

        # A termination signal while the check waits still saves and ends the program.
        self.s.click(*self.preset_point(window, 0))
        # A fixed time: the click reaches the program a moment after xdotool returns, and the check it
        # starts waits on the mount with nothing to show for it outside.
        time.sleep(0.3)
        os.kill(vantrel.pid, signal.SIGTERM)
        self.expect_exit(vantrel)
        self.assertEqual(self.s.settings()["Data"], untitled_file()["Data"])


class AccessKeys(DesktopCase):
    """The window's own access keys, whatever access keys the preset captions mark: a preset's
    key does nothing, and must not take a key from the menu bar or the bottom bar."""

    CAPTION_SETS = {
        "on the page shown": {
            "Menu 01": {"Button1a": "&Sound Files", "Button1b": "&Home", "Button1c": "&Explorer", "Button1d": "E&xtra"}
        },
        "on hidden pages": {
            "Menu 02": {"Button2a": "&Sound Files"},
            "Menu 05": {"Button5b": "&Home"},
            "Menu 10": {"Button10c": "&Explorer", "Button10h": "E&xtra"},
        },
        "one key on several presets": {
            "Menu 01": {
                "Button1a": "&Sound",
                "Button1b": "&Settings",
                "Button1c": "&Hi",
                "Button1d": "&Home",
                "Button1e": "&Edit",
                "Button1f": "&Exit",
                "Button1g": "&x",
                "Button1h": "&X",
            },
            "Menu 02": {"Button2a": "&Sound", "Button2b": "&Home"},
        },
        "escaped and trailing ampersands": {
            "Menu 01": {
                "Button1a": "&&x",
                "Button1b": "x&",
                "Button1c": "&x",
                "Button1d": "&&&Sound",
                "Button1e": "Home&",
                "Button1f": "&&H",
                "Button1g": "E&&&e",
            }
        },
    }

    def menu_opens(self, window, key, first_title):
        """The key pops up a menu of the menu bar: "&Settings", the first title, drops down at
        the window's left edge, "H&elp" further right. Escape twice closes it and leaves the bar."""
        self.s.activate(window)
        self.s.key(key)
        popup = self.s.wait_for(self.s.popups, 5, "%s to open a menu" % key)[0]
        offset = popup.x - window.x
        self.s.check(
            abs(offset) <= 8 if first_title else offset > 30,
            "%s opened the menu at %r, the window is at %r" % (key, popup, window),
        )
        self.s.key("Escape", "Escape")
        self.s.wait_gone(self.s.popups, 5, "the menu to close")

    def test_window_keys_work_whatever_the_presets_mark(self):
        for name, presets in self.CAPTION_SETS.items():
            with self.subTest(captions=name):
                self.s.write_settings(dict(presets))
                vantrel = self.launch()
                try:
                    self.each_window_key(vantrel)
                finally:
                    if vantrel.poll() is None:  # a failed case leaves no program for the next
                        vantrel.terminate()
                        self.s.stop(vantrel)

    def each_window_key(self, vantrel):
        window = self.wait_shown()
        self.wait_tray_icon()
        for _press in range(2):  # a key that two controls claim alternates between them
            self.menu_opens(window, "alt+s", True)
            self.menu_opens(window, "alt+e", False)
        for _press in range(2):
            self.s.activate(window)
            self.s.key("alt+h")
            self.wait_hidden("alt+h to hide the window")
            window = self.tray_click(self.s.tray_icon(), self.s.main_window, "a tray click to show it")
        self.s.check(self.s.top_windows("Choose Directory") == [], "a key opened the preset dialog")
        self.assertEqual(self.s.opens(), [], "a key opened a preset")
        self.s.activate(window)
        self.s.key("alt+x")
        self.expect_exit(vantrel)


BAD_ARGUMENTS = [
    ["--open", "11a"],
    ["--open", "2z"],
    ["--open", ""],
    ["--bogus"],
    ["--open"],
    ["--show", "--menu"],
    ["--import-bookmarks", "0"],
    ["stray"],
]


class CommandLine(DesktopCase):
    def check_bad_arguments(self):
        before = self.s.settings_bytes()
        for args in BAD_ARGUMENTS:
            status, out, err = self.s.run_vantrel(*args)
            self.assertEqual((status, out), (2, ""), "%r: %s" % (args, err))
            self.assertEqual(len(err.splitlines()), 1, "%r: %r" % (args, err))
            self.assertTrue(err.startswith("vantrel: "), err)
        self.assertEqual(self.s.settings_bytes(), before, "a bad command line touched the settings")

    def test_every_option_with_and_without_a_running_program(self):
        music, docs = self.s.make_folder("Music"), self.s.make_folder("Docs #1")
        stored = untitled_file()
        stored["Data"]["Form State"] = "1"
        launcher = os.path.join(self.s.folders, "run.desktop")
        with open(launcher, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Run\nExec=true\n")
        stored["Menu 02"] = {"Button2c": "Two C", "Button2c Path": music, "Button2e": "Run", "Button2e Path": launcher}
        self.s.write_settings(stored)
        gtk = os.path.join(self.s.config, "gtk-3.0")
        os.makedirs(gtk)
        with open(os.path.join(gtk, "bookmarks"), "w") as f:
            f.write("file://%s Tunes\nsftp://host/x Remote\nfile://%s\n" % (music, urllib.parse.quote(docs)))

        # Without a running program: nothing starts, nothing is written.
        self.check_bad_arguments()
        self.assertIsNone(self.s.settings_bytes() and self.s.main_window())

        # A first launch with --open starts the program (hidden, as stored) and opens the preset.
        first = self.s.start_vantrel(args=["--open", "2c"])
        self.wait_tray_icon()
        self.s.wait_for(lambda: [o for o in self.s.opens()], 10, "the open request of 2c")
        self.assertEqual(self.opened(), [music])
        self.assertIsNone(self.s.main_window())

        # With it running: each request is carried out by it and answered.
        self.check_bad_arguments()
        self.assertEqual(self.s.run_vantrel("--open", "2c")[0], 0)
        self.s.wait_for(lambda: len(self.s.opens()) == 2, 10, "the second open request")
        self.assertEqual(self.opened(), [music, music])
        for preset, said in (("2d", "preset 2d has no folder"), ("2e", "Error executing command.")):
            status, _out, err = self.s.run_vantrel("--open", preset)
            self.assertEqual((status, err), (1, "vantrel: %s\n" % said), preset)
        self.assertEqual(self.opened(), [music, music], "a preset that is not a folder was handed on")
        self.assertEqual(self.s.top_windows("Vantrel"), [], "a message box while the window is hidden")

        status, _out, err = self.s.run_vantrel("--import-bookmarks", "4")
        self.assertEqual(
            (status, err.splitlines()), (0, ["vantrel: 4a: Tunes (%s)" % music, "vantrel: 4b: Docs #1 (%s)" % docs])
        )
        self.assertEqual(
            self.s.settings()["Menu 04"],
            {"Button4a": "Tunes", "Button4a Path": music, "Button4b": "Docs #1", "Button4b Path": docs},
        )

        self.assertEqual(self.s.run_vantrel("--menu")[0], 0)
        self.s.wait_for(self.s.popups, 10, "the tray menu at the pointer")
        self.s.key("Escape")
        self.s.wait_gone(self.s.popups, 5, "the tray menu to close")

        # The quick-open window takes the keys: a few letters of "Two C", Enter.
        opened = len(self.s.opens())
        self.assertEqual(self.s.run_vantrel("--find")[0], 0)
        quick = self.s.wait_for(lambda: self.s.top_windows("Quick Open"), 10, "the quick-open window")[0]
        self.s.activate(quick)
        self.s.type("two c")
        self.s.key("Return")
        self.s.wait_gone(lambda: self.s.top_windows("Quick Open"), 5, "Enter to close the quick-open window")
        self.s.wait_for(lambda: len(self.s.opens()) == opened + 1, 10, "the open request of 2c")
        self.assertEqual(self.opened()[-1], music)
        self.assertIsNone(self.s.main_window())

        self.assertEqual(self.s.run_vantrel("--show")[0], 0)
        window = self.wait_shown("--show to show the window")
        self.assert_alive(first)

        # While a modal dialog is open every request but --show is refused, and nothing is lost.
        self.s.activate(window)
        self.s.key("alt+s", "a", "Down", "Return")
        dialog = self.s.wait_for(lambda: self.s.top_windows("Add New or Modify Menu Item"), 10, "the dialog")[0]
        before, opens = self.s.settings_bytes(), len(self.s.opens())
        for args in (["--open", "2c"], ["--import-bookmarks", "5"], ["--menu"], ["--find"]):
            status, _out, err = self.s.run_vantrel(*args)
            self.assertEqual(status, 1, "%r: %s" % (args, err))
            self.assertIn("has a dialog or a menu open; nothing was done", err)
        self.assertEqual(self.s.run_vantrel("--show")[0], 0)
        time.sleep(0.5)  # an open request would have reached the logging xdg-open by now
        self.assertEqual((self.s.settings_bytes(), len(self.s.opens())), (before, opens))
        self.assertEqual(self.s.popups(), [])
        self.assertEqual(self.s.top_windows("Quick Open"), [])
        self.s.check(self.s.top_windows("Add New or Modify Menu Item"), "the dialog went away")
        self.s.close_box(dialog, lambda: not self.s.top_windows("Add New or Modify Menu Item"))
        self.assertEqual(self.s.run_vantrel("--open", "2c")[0], 0)
        self.s.wait_for(lambda: len(self.s.opens()) == opens + 1, 10, "the open request after the dialog")
        self.assert_alive(first)

    def opened(self):
        return [urllib.parse.unquote(urllib.parse.urlsplit(o[0]).path) for o in self.s.opens()]


DRAG_SOURCE = os.environ.get("DRAG_SOURCE", "")


class Drop(DesktopCase):
    def drag(self, items, target):
        """Drags items from the drag source onto target, slowly enough for a busy machine, and
        returns the action the drop ended with (0: refused)."""
        if getattr(self, "previous_source", None):
            Session.end(self.previous_source)
        log = os.path.join(self.s.root, "dragsource-%d.log" % time.monotonic_ns())
        source = self.s.start_detached("dragsource", [DRAG_SOURCE] + items, log=log)
        window = self.s.wait_for(
            lambda: [w for _d, w in self.s.tree() if w.name == "Drag source" and w.width == 120 and self.s.viewable(w)],
            10,
            "the drag source",
        )[0]
        x, y = window.centre()
        self.s.x("xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "mousedown", "1", "sleep", "0.5")
        tx, ty = target
        for step in range(1, 21):
            self.s.x(
                "xdotool", "mousemove", str(x + (tx - x) * step // 20), str(y + (ty - y) * step // 20), "sleep", "0.05"
            )
        for dx in (3, -3, 0):  # a few moves over the button, so that it hears of the drag
            self.s.x("xdotool", "mousemove", str(tx + dx), str(ty), "sleep", "0.2")
        self.s.x("xdotool", "mouseup", "1")
        line = self.s.wait_for(
            lambda: [said for said in open(log).read().splitlines() if said.startswith("dropped ")],
            15,
            "the drag to end",
        )[0]
        # The drop target fetches the data from the source after the drag has ended, so
        # the source stays until the next drag (or the end of the test).
        self.previous_source = source
        return int(line.split()[1])

    def test_folder_dropped_on_button_3_of_page_1(self):
        folder = self.s.make_folder("with space #1 ünï")
        other = self.s.make_folder("other")
        plain = os.path.join(self.s.folders, "file.txt")
        open(plain, "w").close()
        self.s.write_settings(untitled_file())
        vantrel = self.launch()
        window = self.wait_shown()
        target = self.preset_point(window, 2)

        self.assertNotEqual(self.drag([folder], target), 0, "the drop of a folder was refused")
        dialog = self.s.wait_for(lambda: self.s.top_windows("Choose Directory"), 10, "the folder preset dialog")[0]
        self.s.activate(dialog)
        self.s.key("Tab", "Tab", "Tab", "space")  # Drive1, Dir1, TxtCustom, then the one OK button
        self.s.wait_gone(lambda: self.s.top_windows("Choose Directory"), 10, "the dialog to close")
        self.assertEqual(self.s.settings()["Menu 01"], {"Button1c": "with space #1 ünï", "Button1c Path": folder})

        # The same drag with anything else is refused and changes nothing.
        before = self.s.settings_bytes()
        for refused in ([plain], [folder, other], ["https://example.org/"], [os.path.join(self.s.folders, "gone")]):
            self.assertEqual(self.drag(refused, target), 0, "the drop of %r was taken" % refused)
            time.sleep(1)  # a fixed time: no dialog may come, and nothing says none will
            self.assertEqual(self.s.top_windows("Choose Directory"), [], "a drop of %r opened the dialog" % refused)
            self.assertEqual(self.s.settings_bytes(), before)
        self.assert_alive(vantrel)


class Flood(DesktopCase):
    def test_silent_connections_neither_starve_nor_stall_the_program(self):
        """A thousand connections to the socket that never say anything, against a program
        with few descriptors to spare: it stays idle, answers a real launch, opens its menus
        and saves on Exit."""
        music = self.s.make_folder("Music")
        self.s.write_settings({"Data": {"Menu 01": "Kept"}, "Menu 02": {"Button2c Path": music}})
        log = os.path.join(self.s.root, "vantrel.log")
        vantrel = self.s.start_detached("vantrel", ["prlimit", "--nofile=128:128", VANTREL], log=log)
        vantrel.log = log
        window = self.wait_shown()
        address = os.path.join(self.s.runtime, "vantrel.socket")
        held = []
        for _ in range(1000):
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.setblocking(False)
            try:
                client.connect(address)
                held.append(client)
            except (BlockingIOError, ConnectionRefusedError, OSError):
                client.close()
        self.addCleanup(lambda: [c.close() for c in held])
        self.assertGreater(len(held), 8, "the flood did not get through at all")

        def cpu_seconds():
            with open("/proc/%d/stat" % vantrel.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

        start = cpu_seconds()
        time.sleep(2)  # a fixed time: what the program's processor time is measured over
        self.assertLess(cpu_seconds() - start, 0.5, "the program spins under the flood")
        sockets = [
            fd
            for fd in os.listdir("/proc/%d/fd" % vantrel.pid)
            if os.readlink("/proc/%d/fd/%s" % (vantrel.pid, fd)).startswith("socket:")
        ]
        self.assertLess(len(sockets), 20, "the program holds %d sockets" % len(sockets))

        started = time.monotonic()
        status, _out, err = self.s.run_vantrel("--open", "2c")
        self.assertEqual(status, 0, err)
        self.assertLess(time.monotonic() - started, 3, "a real launch waited behind the flood")
        self.s.wait_for(self.s.opens, 10, "the open request")
        self.s.activate(window)
        self.s.key("alt+s")
        self.s.wait_for(self.s.popups, 10, "the Settings menu to open under the flood")
        self.s.key("Escape")
        self.s.wait_gone(self.s.popups, 5, "the Settings menu to close")

        started = time.monotonic()
        self.exit_button(window)
        self.expect_exit(vantrel)
        self.assertLess(time.monotonic() - started, 5, "Exit took too long")
        self.assertEqual(self.s.settings()["Data"]["Menu 01"], "Kept")
        self.assertEqual(len(self.s.settings()["Data"]), 10, "Exit did not save the ten captions")


if __name__ == "__main__":
    unittest.main(verbosity=2)
