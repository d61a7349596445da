# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on the desktops people run, each with its own tray host.

Every behaviour below is one method of MatrixCase; every desktop of the desktops package
gets a class of its own that runs them all, except where the desktop cannot show the behaviour
(the desktop's LIMITS name the reason, and the README's table repeats it); where it cannot
show one part of it, its PARTLY names that part, and the case checks the rest.

    VANTREL=<built vantrel> VINPUT=<built vinput> python3 test_matrix.py Sway.test_left_click_shows_and_focuses
    python3 test_matrix.py --all      the cases ctest registers and those that do not pass yet
                                      (PENDING), one a line, with their processors
    python3 test_matrix.py --table    the README's table of desktops and behaviours

The cases ctest registers are those of cases(), which ../listcases.py asks for.
"""

import os
import re
import subprocess
import sys
import textwrap
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktops  # noqa: E402
from desktops import Rect, changed_rect  # noqa: E402

VANTREL = os.environ.get("VANTREL", "")
ARTIFACTS = os.environ.get("VANTREL_ARTIFACTS", os.getcwd())
START = 15
# How long a hidden window with no tray waits for one before it shows itself.
GRACE = 4
README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "README.md")


def hidden_on_startup(presets=None):
    stored = {"Data": {"Form State": "1", "Menu 02": "Second"}, "Menu 02": {}}
    for b, path in (presets or {}).items():
        stored["Menu 02"]["Button2%s" % b] = "Two %s" % b.upper()
        stored["Menu 02"]["Button2%s Path" % b] = path
    return stored


def untitled():
    return {"Data": {"Menu %02d" % m: "Untitled" for m in range(1, 11)}}


def gap(a, b):
    """How far apart two rectangles are (0 where they touch or overlap)."""
    dx = max(0, max(a.x, b.x) - min(a.x + a.width, b.x + b.width))
    dy = max(0, max(a.y, b.y) - min(a.y + a.height, b.y + b.height))
    return max(dx, dy)


def opened_folder(request):
    return urllib.parse.unquote(urllib.parse.urlsplit(request[0]).path)


def readme_recipe(label, heading="## A key for the tray menu"):
    """The README's recipe for a key on one desktop (its list entry under heading starts with
    label): the lines of its code block, the key they bind as key names ("super", "alt", "v"),
    and whether it says to log in again."""
    level = heading.split(" ", 1)[0]
    with open(README) as f:
        section = f.read().split("\n%s\n" % heading, 1)[1]
    section = re.split(r"\n#{1,%d} " % len(level), section, 1)[0]
    for entry in re.split(r"\n- ", section)[1:]:
        if entry.startswith(label + ":"):
            break
    else:
        raise AssertionError("the README has no key on %s under %r" % (label, heading))
    block = re.search(r"```\n(.*?)\n *```", entry, re.S)
    inline = re.findall(r"`([^`]+ [^`]+)`", entry)  # a command written in the text
    if not block and not inline:
        raise AssertionError("the README's key for %s has no commands to follow" % label)
    commands = textwrap.dedent(block.group(1)) if block else "\n".join(inline)
    spellings = (
        r"((?:<[A-Za-z]+>)+)([A-Za-z0-9]+)'",  # GTK: <Super><Alt>v
        r"'((?:(?:Meta|Ctrl|Alt|Shift)\+)+)([A-Za-z0-9]+),",  # KDE: Meta+Alt+V,
        r"bindsym ((?:[A-Za-z0-9]+\+)+)([A-Za-z0-9]+) exec",  # sway: Mod4+Mod1+v
        r'keybind key="((?:[A-Z]-)+)([A-Za-z0-9]+)"',
    )  # openbox: W-A-v
    found = next((m for m in (re.search(p, commands) for p in spellings) if m), None)
    if not found:
        raise AssertionError("no key in the README's commands for %s:\n%s" % (label, commands))
    modifiers = [m for m in re.split(r"[<>+-]", found.group(1)) if m]
    key = desktops.chord(modifiers, found.group(2))
    if key is None:
        raise AssertionError("a modifier of %r is none the drivers know" % found.group(0))
    return (
        commands,
        sorted(key - {found.group(2).lower()}) + [found.group(2).lower()],
        "log in again" in " ".join(entry.split()),
    )


class MatrixCase:
    """The behaviours; mixed into one unittest.TestCase per desktop below."""

    desktop = None

    def setUp(self):
        self.assertTrue(os.access(VANTREL, os.X_OK), "VANTREL must name the built program")
        limit = self.desktop.LIMITS.get(self._testMethodName)
        if limit:
            self.skipTest(limit)
        self.d = self.desktop(
            VANTREL,
            ARTIFACTS,
            self.id().split(".", 1)[-1].replace(".", "-"),
            host=self._testMethodName not in self.NO_HOST_AT_START
            and not (self._testMethodName in self.SESSION_FIRST and hasattr(self.desktop, "log_in")),
        )
        self.d.__enter__()
        self.addCleanup(self._cleanup)

    NO_HOST_AT_START = {
        "test_icon_when_host_starts_0s_after",
        "test_icon_when_host_starts_2s_after",
        "test_icon_when_host_starts_10s_after",
        "test_login_keeps_a_hidden_start_hidden",
        "test_login_after_start_at_login",
    }
    # Cases that want the desktop's whole session where one can run here (its daemons).
    SESSION_FIRST = {"test_readme_key_for_the_tray_menu", "test_readme_key_for_quick_open_opens_preset_2c"}

    def _cleanup(self):
        self.d.close()

    # -- helpers -------------------------------------------------------------------------
    def launch(self, settings=None, name="vantrel"):
        if settings is not None:
            self.d.write_settings(settings)
        self.vantrel = self.d.start_vantrel(name=name)
        return self.vantrel

    def stays_running(self, after, seconds=1.5):
        """The program is still running seconds after something that must not end it."""
        try:
            self.vantrel.wait(seconds)  # a fixed time: it must not end, and no event says it will not
        except subprocess.TimeoutExpired:
            return
        self.d.fail(
            "vantrel ended with %s after %s: %s" % (self.vantrel.returncode, after, self.d.read(self.vantrel.log))
        )

    def alive(self):
        self.d.check(self.vantrel.poll() is None, "vantrel ended: %s" % self.d.read(self.vantrel.log))

    def wait_icon(self, timeout=START):
        """The tray icon, once it stands still for two looks in a row."""
        last = []

        def settled():
            rect = self.d.icon()
            last.append(rect)
            return rect if rect and len(last) > 1 and last[-2] == rect else None

        return self.d.wait_for(settled, timeout, "the tray icon", interval=0.2)

    def main_window(self):
        found = [w for w in self.d.windows(self.vantrel.pid) if w.title == "Vantrel" and w.width > 150]
        return found[0] if found else None

    def wait_shown(self, what="the main window"):
        return self.d.wait_for(self.main_window, START, what)

    def wait_focused(self, what):
        return self.d.wait_for(lambda: (lambda w: w if w and w.focused else None)(self.main_window()), 10, what)

    def click_icon(self, done, what, button=1):
        """Clicks the icon until `done` (button 1: the host's activate gesture): a host that has
        just taken an icon in may not hand the first click on to it yet."""
        for _attempt in range(3):
            icon = self.d.icon() or self.icon
            if button == 1:
                self.d.activate(*icon.centre())
            else:
                self.d.click(*icon.centre(), button=button)
            try:
                return self.d.wait_for(done, 4, what, quiet=True)
            except AssertionError:
                pass
        return self.d.wait_for(done, 1, what)

    def popup_after_right_click(self, timeout=5):
        """Right clicks the icon; the rectangle of what the click drew once it is drawn whole, or
        None when nothing came within timeout seconds."""
        away = (max(0, self.icon.x - 150), self.icon.y)
        self.d.move(*away)
        x, y = self.icon.centre()
        pointer = [Rect(away[0] - 5, away[1] - 5, 40, 40), Rect(x - 20, y - 20, 45, 45)]
        # What went before (a window hidden, a menu closed) may still be fading out.
        before = self.d.settled_picture(ignore=pointer, what="the screen to hold still before the right click")
        self.d.click(*self.icon.centre(), button=3)

        def drawn(shot):
            rect = changed_rect(shot, reference=before, ignore=pointer + list(self.d.CLOCKS))
            return rect if rect and rect.height > 60 else None

        try:
            self.d.wait_for(lambda: drawn(self.d.picture()), timeout, "a right click to draw", quiet=True)
        except AssertionError:
            return None
        menu = drawn(self.d.settled_picture(ignore=pointer, what="what the right click drew to be drawn whole"))
        if menu:
            menu.before = before  # the screen as it was, for dismiss_menu
        return menu

    def tray_menu(self, what):
        """The tray menu a right click on the icon pops up: where it is drawn."""
        menu = self.popup_after_right_click()
        self.d.check(menu, "no menu came after a right click on the icon %r: %s" % (self.icon, what))
        return menu

    def one_open(self, folder):
        """The open request that comes, once it came: exactly one, for folder."""
        self.d.wait_for(self.d.opens, 10, "the open request of %s" % folder)
        time.sleep(0.5)  # a fixed time: a second request would come at once after the first, and none may
        self.assertEqual([opened_folder(o) for o in self.d.opens()], [folder])

    # -- the icon ------------------------------------------------------------------------
    def icon_after_late_host(self, delay):
        self.launch(hidden_on_startup())
        time.sleep(delay)  # a fixed time: the case is a host that comes this long after the program
        started = time.monotonic()
        self.d.start_host()
        self.icon = self.wait_icon(20)
        print("host started %ds after the program: icon %.1f s after the host" % (delay, time.monotonic() - started))
        if delay < GRACE:
            # The hidden start waited for a tray: a host within a few seconds finds it hidden.
            self.d.check(
                self.main_window() is None, "the window showed though a tray came %d s after the start" % delay
            )
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.alive()

    def test_icon_when_host_starts_0s_after(self):
        self.icon_after_late_host(0)

    def test_icon_when_host_starts_2s_after(self):
        self.icon_after_late_host(2)

    def test_icon_when_host_starts_10s_after(self):
        self.icon_after_late_host(10)

    def test_icon_comes_back_after_the_host_restarts(self):
        self.launch(hidden_on_startup())
        self.icon = self.wait_icon()
        self.d.stop_host()
        started = time.monotonic()
        self.d.start_host()
        self.icon = self.wait_icon(20)
        print("tray host restarted: icon %.1f s after the host" % (time.monotonic() - started))
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.alive()

    def test_tray_icon_stands_out_from_the_panel(self):
        """The icon as the panel draws it, the one-colour icon where the panel looks the icon's
        name up in the theme (as with the package installed), stands out from the panel by the
        3:1 a graphic needs, measured on a grab: the colour most of its pixels take against the
        panel's own."""
        self.launch(hidden_on_startup())
        self.icon = self.wait_icon()
        around = Rect(max(0, self.icon.x - 3), max(0, self.icon.y - 3), self.icon.width + 6, self.icon.height + 6)
        rows = desktops.pixels(self.d.settled_picture(crop=around, what="the icon to be drawn whole"), around)
        background = desktops.ink(rows)[0]
        drawn = [p for row in rows for p in row if desktops.contrast(p, background) > 1.2]
        self.d.check(drawn, "the icon at %r draws nothing on the panel" % self.icon)
        colour = max(set(drawn), key=drawn.count)
        ratio = desktops.contrast(colour, background)
        print(
            "the tray icon: %d pixels drawn, most in %r on the panel's %r: %.2f:1"
            % (len(drawn), colour, background, ratio)
        )
        self.d.check(ratio >= 3, "the tray icon stands out %.2f:1 from the panel" % ratio)

    # -- a login -------------------------------------------------------------------------
    def test_login_keeps_a_hidden_start_hidden(self):
        """The program in the autostart folder with Hide on Startup set: the desktop's own session
        starter runs it at login, before its panel has a tray. By the window manager's list of
        windows, the window never shows, then a click on the icon brings it."""
        self.d.write_settings(hidden_on_startup())
        self.d.autostart()
        self.d.log_in()
        self.vantrel = self.d.wait_for(self.d.program_process, START, "the session to start the program")
        started = time.monotonic()

        def icon_while_hidden():
            window = self.main_window()
            self.d.check(
                window is None,
                "the window showed %.1f s after the session started the program: %r"
                % (time.monotonic() - started, window),
            )
            return self.d.icon()

        self.icon = self.d.wait_for(icon_while_hidden, START, "the icon in the panel", interval=0.2)
        print("login: icon in the panel %.1f s after the program started" % (time.monotonic() - started))
        watched = time.monotonic()
        while time.monotonic() < max(watched, started + GRACE) + 1:  # the window must not come meanwhile
            icon_while_hidden()
            time.sleep(0.2)
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.alive()

    def test_login_after_start_at_login(self):
        """ "Start at Login" ticked in the Settings menu, by its access keys: the entry it writes
        has the desktop's own session starter run the program at the next login, hidden (Hide on
        Startup is set), and unticked it is gone."""
        entry = os.path.join(self.d.config, "autostart", "vantrel.desktop")
        self.launch({"Data": {"Menu 02": "Second"}})
        self.wait_focused("the window to have the focus")
        self.d.key("alt+s", "l")
        self.d.wait_for(lambda: os.path.exists(entry), 10, "Start at Login to write %s" % entry)
        print("Start at Login wrote:\n" + self.d.read(entry))
        self.d.end(self.vantrel)
        self.d.write_settings(hidden_on_startup())
        self.d.log_in()
        self.vantrel = self.d.wait_for(self.d.program_process, START, "the session to start the program")
        self.icon = self.wait_icon()
        self.d.check(self.main_window() is None, "the window showed at login though Hide on Startup is set")
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.wait_focused("the shown window to have the focus")
        self.d.key("alt+s", "l")
        self.d.wait_for(lambda: not os.path.exists(entry), 10, "Start at Login, unticked, to remove %s" % entry)
        self.alive()

    # -- clicks --------------------------------------------------------------------------
    def test_left_click_shows_and_focuses(self):
        self.launch(hidden_on_startup())
        self.icon = self.wait_icon()
        self.d.check(self.main_window() is None, "Hide on Startup was set, but the window is shown")
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.wait_focused("the shown window to have the focus")
        self.alive()

    def test_task_bar_finds_the_programs_own_icon(self):
        self.launch(untitled())
        window = self.wait_shown()
        found, what = self.d.task_bar_icon(window)
        self.d.check(found, what)

    def test_second_launch_brings_an_unfocused_window_forward(self):
        self.launch(untitled())
        self.wait_focused("the first window to have the focus")
        self.d.start_foreign_window()
        self.d.wait_for(lambda: not self.main_window().focused, 10, "another program's window to take the focus")
        second = self.d.start_vantrel_from_launcher(name="second")
        self.wait_focused("the first program's window to come forward with the focus")
        print("second launch: the window has the focus %.2f s after the launch" % (time.monotonic() - second.launched))
        self.d.check(
            self.d.wait_for(lambda: second.poll() is not None, 10, "the second launch to end")
            and second.returncode == 0,
            "the second launch ended with %s" % second.returncode,
        )
        self.alive()

    def test_show_window_from_the_desktops_launcher_brings_the_window_forward(self):
        """The menu entry's Show Window, started from the desktop's own launcher: on Wayland the
        launcher's activation token is what lets the window take the focus."""
        self.launch(untitled())
        self.wait_focused("the first window to have the focus")
        self.d.start_foreign_window()
        self.d.wait_for(lambda: not self.main_window().focused, 10, "another program's window to take the focus")
        launched = time.monotonic()
        self.d.launch_show_window()
        self.d.wait_for(self.d.launches, 15, "the launcher to start the program")
        self.wait_focused("the window to come forward with the focus")
        print(
            "launcher started %s; the window has the focus %.2f s after the launch"
            % (self.d.launches(), time.monotonic() - launched)
        )
        self.alive()

    def test_right_click_menu_at_the_icon_opens_preset_2c(self):
        folders = {b: self.d.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.launch(hidden_on_startup(folders))
        self.icon = self.wait_icon()
        menu = self.tray_menu("a menu below the icon")
        self.d.check(
            self.main_window() is None and not self.d.windows(self.vantrel.pid),
            "the menu came up as a window: %r" % self.d.windows(self.vantrel.pid),
        )
        self.d.check(gap(menu, self.icon) < 40, "the menu %r is not at the icon %r" % (menu, self.icon))
        self.d.choose_preset_2c(menu)
        self.one_open(folders["c"])
        self.d.check(self.main_window() is None, "choosing a preset showed the main window")
        self.alive()

    def test_submenu_opens_wholly_on_the_screen(self):
        """The tray menu opens at the icon, at the screen's edge: each entry that opens a submenu
        shows its arrow at its right end; its second submenu, where the compositor lists it or
        where it is drawn, lies wholly on the screen with its eight entries, and is drawn there."""
        self.launch(hidden_on_startup({b: self.d.make_folder("menu2-%s" % b) for b in "abcdefgh"}))
        self.icon = self.wait_icon()
        before = self.d.picture()
        menu = self.tray_menu("the tray menu")
        self.check_submenu_arrows(menu)
        sub = self.d.open_second_submenu(menu)
        print("tray menu %r, its second submenu %r" % (menu, sub))
        self.d.check(
            sub.x >= 0 and sub.y >= 0 and sub.x + sub.width <= desktops.WIDTH and sub.y + sub.height <= desktops.HEIGHT,
            "the submenu %r is not wholly on the %dx%d screen" % (sub, desktops.WIDTH, desktops.HEIGHT),
        )
        around = Rect(max(0, sub.x - 20), max(0, sub.y - 20), 0, 0)
        around.width = min(desktops.WIDTH, sub.x + sub.width + 20) - around.x
        around.height = min(desktops.HEIGHT, sub.y + sub.height + 20) - around.y
        shot = self.d.settled_picture(crop=around, what="the submenu to be drawn whole")
        drawn = changed_rect(shot, reference=before, crop=around)
        self.d.check(
            drawn and drawn.width > sub.width * 0.8 and drawn.height > sub.height * 0.8,
            "the submenu %r is not drawn where it is (%r changed around it)" % (sub, drawn),
        )
        self.dismiss_menu(menu)
        self.alive()

    def check_submenu_arrows(self, menu):
        """The right end of the ten entries that open submenus holds an arrow each: down that
        strip, a band of something that stands out from the menu as text does, entry by entry
        (at least eight: one may be selected, and drawn on the selection's colour)."""
        rows = desktops.pixels(
            self.d.picture(), Rect(menu.x + menu.width - 40, menu.y, 34, int(menu.height * 10 / 13.6))
        )
        background, _, _ = desktops.ink(rows)
        inked = [any(desktops.contrast(p, background) >= 3 for p in row) for row in rows]
        bands = sum(1 for y, on in enumerate(inked) if on and (y == 0 or not inked[y - 1]))
        print("the right end of the menu's first ten entries: %d bands drawn on %r" % (bands, background))
        self.d.check(bands >= 8, "the entries that open submenus show %d arrows, not ten" % bands)

    def test_caption_renamed_a_moment_ago_shows_in_the_menu(self):
        self.launch(untitled())
        self.wait_focused("the window to have the focus")
        self.icon = self.wait_icon()
        self.d.key("alt+h")
        self.d.wait_for(lambda: not self.main_window(), 10, "Hide to hide the window")
        menu = self.tray_menu("the tray menu")
        before = self.d.picture()
        self.dismiss_menu(menu)

        self.click_icon(self.main_window, "a left click on the icon to show the window")
        self.wait_focused("the shown window to have the focus")
        self.d.key("alt+s", "a", "Down", "Down", "Return")
        title = "Add New or Modify Menu Item"
        self.d.wait_for(
            lambda: [w for w in self.d.windows(self.vantrel.pid) if w.title == title and w.focused],
            10,
            "the caption dialog of menu item 3 to have the focus",
        )
        self.d.key("Tab", "Tab", "ctrl+a")
        self.d.type("Renamed")
        self.d.key("Tab", "space")
        self.d.wait_for(
            lambda: not [w for w in self.d.windows(self.vantrel.pid) if w.title == title], 10, "the dialog to close"
        )
        self.wait_focused("the main window to have the focus again")
        self.d.key("alt+h")
        self.d.wait_for(lambda: not self.main_window(), 10, "Hide to hide the window")
        again = self.tray_menu("the tray menu again")
        self.d.check((again.x, again.y) == (menu.x, menu.y), "the menu moved: %r, then %r" % (menu, again))
        after = self.d.picture()
        # Only the third row, the caption of menu item 3, looks different. (A tooltip below the
        # menu can make one of the two look taller.)
        row = min(menu.height, again.height) / 13.6
        rows = [Rect(menu.x, int(menu.y + row * i + 3), menu.width, int(row) - 6) for i in range(10)]
        changed = [i + 1 for i, r in enumerate(rows) if changed_rect(after, reference=before, crop=r)]
        self.d.check(changed == [3], "the rows of the menu that changed after renaming menu item 3: %s" % changed)
        self.dismiss_menu(again)
        self.alive()

    def dismiss_menu(self, menu):
        """A click beside the open menu; once where it was drawn looks as it did before it came."""
        beside = (desktops.WIDTH // 3, desktops.HEIGHT - 80)
        self.d.click(*beside)
        pointer = [Rect(beside[0] - 5, beside[1] - 5, 40, 40)] + list(self.d.CLOCKS)
        # The tray's strip is left out: the icon may still show the click.
        self.d.wait_for(
            lambda: not changed_rect(
                self.d.picture(), reference=menu.before, crop=menu, ignore=pointer + [self.d.tray_strip()]
            ),
            10,
            "a click beside the menu %r to close it" % menu,
        )

    def test_right_click_while_shown_offers_no_presets(self):
        """A host may answer a right click with a menu of its own (the Xfce panel does): what
        must not come is the tray menu, known by its size from a right click while hidden."""
        self.launch(hidden_on_startup())
        self.icon = self.wait_icon()
        presets = self.tray_menu("the tray menu while the window is hidden")
        self.dismiss_menu(presets)
        self.click_icon(self.main_window, "a left click on the icon to show the window")
        shown = self.popup_after_right_click()
        self.d.check(
            not shown or abs(shown.width - presets.width) > 8 or abs(shown.height - presets.height) > 8,
            "a right click while the window is shown opened the tray menu %r (%r while hidden)" % (shown, presets),
        )
        self.alive()

    def test_message_box_from_the_tray_menu_is_centred_in_front_and_takes_input(self):
        # A preset with no folder: the opener refuses the empty address and the program says so.
        self.launch(hidden_on_startup({"c": ""}))
        self.icon = self.wait_icon()
        before = self.d.picture()
        self.d.choose_preset_2c(self.tray_menu("a menu"))
        box = self.d.wait_for(
            lambda: [w for w in self.d.windows(self.vantrel.pid) if w.title == "Vantrel"], 10, "the message box"
        )[0]
        if box.x < 0:  # the desktop does not tell where its windows are: where it drew one
            box = self.drawn_window(before, "the message box")
        x, y = box.centre()
        if self._testMethodName in self.desktop.PARTLY:
            self.d.check(
                box.width > 100
                and box.y >= self.d.tray_strip().height
                and box.x + box.width <= desktops.WIDTH
                and box.y + box.height <= desktops.HEIGHT,
                "the message box %r is not whole on the screen" % box,
            )
        else:
            self.d.check(
                abs(x - desktops.WIDTH // 2) < 40 and abs(y - desktops.HEIGHT // 2) < 60,
                "the message box %r is not in the middle of the screen" % box,
            )
        self.d.wait_for(
            lambda: any(w.focused for w in self.d.windows(self.vantrel.pid)), 10, "the message box to have the focus"
        )
        self.d.key("Return")
        self.d.wait_for(lambda: not self.d.windows(self.vantrel.pid), 10, "Return to close the message box")
        self.alive()

    def drawn_window(self, before, what):
        """Where a window that the desktop lists but does not place for us was drawn below the
        tray's strip: what changed there since the picture before, once it holds still."""
        strip = self.d.tray_strip()
        below = Rect(0, strip.height, desktops.WIDTH, desktops.HEIGHT - strip.height)

        def drawn():
            shot = self.d.settled_picture(crop=below, what="%s to be drawn whole" % what)
            rect = changed_rect(shot, reference=before, ignore=self.d.CLOCKS, crop=below)
            return rect if rect and rect.width > 100 else None

        return self.d.wait_for(drawn, 10, "%s drawn on the screen" % what)

    # -- colour schemes --------------------------------------------------------------------
    def test_colour_schemes_keep_text_and_icons_readable(self):
        """Under each of the desktop's colour schemes, light and dark, measured on a grab: the title
        strip's caption and Choose Directory's path stand out from their background by 4.5:1 at
        least, the folder list's icons by 3:1. Where the controls are is the layout's own (in
        twips, 15 to a pixel), from the bottom left of what the program draws of each window."""
        folder = self.d.make_folder("Projects")
        for sub in ("Letters", "Photos", "Plans"):
            self.d.make_folder(os.path.join("Projects", sub))
        for scheme in self.d.COLOUR_SCHEMES:
            self.d.colour_scheme(scheme)
            self.launch(
                {"Data": {"Menu 01": "Untitled"}, "Menu 01": {"Button1a": "Projects", "Button1a Path": folder}},
                name="vantrel-" + scheme,
            )
            self.wait_focused("the window to have the focus")
            window = self.main_window()
            # The body, 169 x 293 px, fills the window below the menu bar.
            body = Rect(window.client.x, window.client.y + window.client.height - 293, 169, 293)
            strip = Rect(body.x + 2, body.y + 9, 164, 14)
            self.d.wait_for(
                lambda: desktops.ink(desktops.pixels(self.d.picture(), strip))[2] > 1.2,
                10,
                "the title strip to show its caption",
            )
            shot = self.d.settled_picture(crop=body, what="the window's body to be drawn whole")
            _bg, _caption, caption = desktops.ink(desktops.pixels(shot, strip))

            self.d.click(body.x + 84, body.y + 28 + 14, button=3)  # preset 1a
            dialog = self.d.wait_for(
                lambda: [w for w in self.d.windows(self.vantrel.pid) if w.title == "Choose Directory" and w.focused],
                10,
                "Choose Directory to have the focus",
            )[0]
            self.d.key("Tab", "Down", "Return")  # into the folder list, into the folder below
            client = dialog.client
            path = Rect(client.x + 24, client.y + 24, 241, 13)
            self.d.wait_for(
                lambda: desktops.ink(desktops.pixels(self.d.picture(), path))[2] > 1.2,
                10,
                "the path label to show a folder",
            )
            shot = self.d.settled_picture(crop=client, what="the folder list to fill")
            _bg, _ink, label = desktops.ink(desktops.pixels(shot, path))
            listed = desktops.pixels(shot, Rect(client.x + 21 + 3, client.y + 64 + 3, 249 - 24, 111 - 6))
            background = desktops.ink(listed)[0]
            icons = [desktops.ink([icon], background)[2] for icon in desktops.first_drawn(listed, background)]
            measured = "%s: the title strip's caption stands out %.2f:1, the path %.2f:1, the folder icons %s" % (
                scheme,
                caption,
                label,
                ", ".join("%.2f:1" % c for c in icons),
            )
            print(measured)
            self.d.check(
                caption >= 4.5 and label >= 4.5 and len(icons) >= 3 and min(icons) >= 3,
                "text below 4.5:1 or icons below 3:1 (or fewer than three measured): " + measured,
            )
            self.d.end(self.vantrel)

    # -- the README -------------------------------------------------------------------------
    def test_readme_key_for_the_tray_menu(self):
        """The README's recipe for a key for the tray menu, followed as written in the user's shell
        (in a session, where one runs here; logged in again where it says so), then the key
        pressed: on X11 the tray menu is drawn at the pointer, on Wayland, where none can pop up
        there, the compositor lists the quick-open window as focused."""
        key = self.follow_readme_recipe(self.desktop.RECIPE, "## A key for the tray menu")
        self.launch(hidden_on_startup())
        self.icon = self.wait_icon()
        pointer = (desktops.WIDTH // 2, desktops.HEIGHT // 2)
        self.d.move(*pointer)
        before = self.d.settled_picture(
            ignore=[Rect(pointer[0] - 5, pointer[1] - 5, 40, 40)], what="the screen to hold still before the key"
        )
        self.d.desktop_key("+".join(key))
        if self.d.platform == "wayland":  # no menu can pop up at the pointer: the quick-open window instead
            self.wait_quick_open("%s to show the quick-open window with the focus" % "+".join(key))
            self.d.check(self.main_window() is None, "the key showed the main window")
            self.d.key("Escape")
            self.d.wait_for(lambda: not self.quick_open_window(), 10, "Escape to close the quick-open window")
        else:

            def menu():
                drawn = changed_rect(
                    self.d.picture(),
                    reference=before,
                    ignore=[Rect(pointer[0] - 5, pointer[1] - 5, 40, 40)] + list(self.d.CLOCKS),
                )
                return drawn if drawn and drawn.height > 100 else None

            drawn = self.d.wait_for(menu, 10, "%s to pop up the tray menu" % "+".join(key))
            self.d.check(
                gap(drawn, Rect(pointer[0], pointer[1], 1, 1)) < 10,
                "the tray menu %r is not at the pointer %r" % (drawn, pointer),
            )
            self.d.check(self.main_window() is None, "the key showed the window")
            self.d.key("Escape")
        self.alive()

    def follow_readme_recipe(self, label, heading):
        """The README's recipe for a key on this desktop, followed as written (in a session, where
        one runs here; logged in again where it says so), once the key is found to be none of the
        desktop's own as it comes; the key's names."""
        commands, key, log_in_again = readme_recipe(label, heading)
        spelled = "+".join(key)
        print("the README's recipe (%s), key %s:\n%s" % (label, spelled, commands))
        own = self.d.own_keys()
        print("the desktop binds %d keys of its own" % len(own))
        self.d.check(len(own) > 10, "found too few of the desktop's own keys to tell: %r" % own)
        self.d.check(desktops.chord(key[:-1], key[-1]) not in own, "%s is one of the desktop's own keys" % spelled)
        if hasattr(self.d, "log_in"):
            self.d.log_in()  # and the person waits for the panel
            self.d.wait_for(lambda: self.d.registered_items() is not None, START, "the session's panel")
        self.d.start_key_daemon()
        self.d.follow_key_recipe(commands)
        if log_in_again:
            self.d.log_in_again()
        # A fixed time: the desktop's daemon takes the new key in by itself a moment after its
        # settings change, and says nowhere when it has.
        time.sleep(1)
        return key

    def quick_open_window(self):
        found = [w for w in self.d.windows(self.vantrel.pid) if w.title == "Quick Open"]
        return found[0] if found else None

    def open_quick_open(self, key, what):
        self.d.desktop_key("+".join(key))
        return self.wait_quick_open("%s to show the quick-open window with the focus" % what)

    def wait_quick_open(self, what):
        """The quick-open window, once it has the focus."""
        return self.d.wait_for(lambda: (lambda w: w if w and w.focused else None)(self.quick_open_window()), 10, what)

    def test_readme_key_for_quick_open_opens_preset_2c(self):
        """The README's key for the quick-open window, followed as written (the key is none of the
        desktop's own as it comes): the key shows the window with the focus, in the middle of the
        screen where the compositor lets it be; a few letters of preset 2c's caption and Enter open
        exactly its folder; the key again and Escape close it with nothing opened."""
        key = self.follow_readme_recipe(self.desktop.QUICK_OPEN_RECIPE, "### A key for the quick-open window")
        spelled = "+".join(key)
        folders = {b: self.d.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.launch(hidden_on_startup(folders))
        self.icon = self.wait_icon()
        self.d.check(self.main_window() is None, "Hide on Startup was set, but the window is shown")

        before = self.d.picture()
        started = time.monotonic()
        window = self.open_quick_open(key, spelled)
        print("%s: the quick-open window has the focus %.2f s after the key" % (spelled, time.monotonic() - started))
        if window.x < 0:  # the desktop does not tell where its windows are: where it drew one
            window = self.drawn_window(before, "the quick-open window")
        x, y = window.centre()
        if self._testMethodName in self.desktop.PARTLY:
            self.d.check(
                window.width > 100
                and window.x >= 0
                and window.y >= 0
                and window.x + window.width <= desktops.WIDTH
                and window.y + window.height <= desktops.HEIGHT,
                "the quick-open window %r is not whole on the screen" % window,
            )
        else:  # the program places it, or the compositor centres it
            self.d.check(
                abs(x - desktops.WIDTH // 2) < 40 and abs(y - desktops.HEIGHT // 2) < 60,
                "the quick-open window %r is not in the middle of the screen" % window,
            )
        self.d.type("two c")  # the list follows each letter before it takes the next key
        self.d.key("Return")
        self.d.wait_for(lambda: not self.quick_open_window(), 10, "Enter to close the quick-open window")
        self.one_open(folders["c"])
        self.d.check(self.main_window() is None, "choosing a preset showed the main window")

        self.open_quick_open(key, spelled + " again")
        self.d.type("two")
        self.d.key("Escape")
        self.d.wait_for(lambda: not self.quick_open_window(), 10, "Escape to close the quick-open window")
        time.sleep(1)  # a fixed time: nothing may be opened, and no event says nothing was
        self.assertEqual(len(self.d.opens()), 1, "Escape opened something: %r" % self.d.opens())
        self.alive()

    # -- the desktop's own search -----------------------------------------------------------
    def search_opens_preset_2c(self, running):
        """The desktop's own search (GNOME's overview, KRunner) with a few letters of preset 2c's
        caption: the program's result is shown (a grab to look at), and Enter opens exactly its
        folder. Not running, the search starts the program, hidden in the tray though Hide on
        Startup is not set, and its window never comes in front of the search."""
        folders = {b: self.d.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        settings = hidden_on_startup(folders)
        if running:
            self.launch(settings)
            self.icon = self.wait_icon()
        else:
            del settings["Data"]["Form State"]
            self.d.write_settings(settings)
            self.d.check(self.d.program_process() is None, "the program runs before the search")
        started = time.monotonic()
        self.d.search("two c")
        print("the search's results: %s" % self.d.screenshot("search"))
        if not running:
            self.vantrel = self.d.wait_for(self.d.program_process, START, "the search to start the program")
            print("the search started %s, answered within %.1f s" % (self.d.launches(), time.monotonic() - started))
            self.d.check(["--tray"] in self.d.launches(), "the bus started %r" % self.d.launches())
        self.d.check(self.main_window() is None, "the program's window came up with the search")
        self.d.key("Return")
        self.one_open(folders["c"])
        self.d.check(self.main_window() is None, "opening the search's result showed the main window")
        self.alive()

    def test_desktop_search_opens_preset_2c(self):
        self.search_opens_preset_2c(running=True)

    def test_desktop_search_starts_the_program_and_opens_preset_2c(self):
        self.search_opens_preset_2c(running=False)

    def test_desktop_search_hands_its_letters_to_quick_open(self):
        """The search's own way to go on in the program (GNOME: the program's icon beside its
        results) shows the quick-open window with the letters already typed, with the focus;
        Enter there opens exactly preset 2c's folder."""
        folders = {b: self.d.make_folder("menu2-%s" % b) for b in "abcdefgh"}
        self.launch(hidden_on_startup(folders))
        self.icon = self.wait_icon()
        self.d.search("two c")
        self.d.launch_search()
        self.wait_quick_open("the quick-open window with the focus")
        print("the quick-open window: %s" % self.d.screenshot("quick-open"))
        self.d.key("Return")
        self.one_open(folders["c"])
        self.d.check(self.main_window() is None, "the quick-open window's Enter showed the main window")
        self.alive()

    # -- no tray host ----------------------------------------------------------------------
    def test_no_host_close_box_and_hide_leave_it_reachable(self):
        self.launch(hidden_on_startup())
        window = self.wait_shown("the window, shown although Hide on Startup is set, as there is no tray")
        self.d.close_box(window)  # minimised where the desktop can (sway cannot): the window stays reachable
        self.stays_running("the close box")
        second = self.d.start_vantrel(name="second")
        self.d.wait_for(lambda: second.poll() is not None, 10, "the second launch to end")
        self.wait_focused("a second launch to bring the window back with the focus")
        self.d.key("alt+h")
        self.stays_running("Hide")
        third = self.d.start_vantrel(name="third")
        self.d.wait_for(lambda: third.poll() is not None, 10, "the third launch to end")
        self.wait_focused("a launch after Hide to bring the window back with the focus")


# Cases for a desktop with a tray host, for one without, and for one whose own session
# starter (log_in) can run here.
SESSION_CASES = [n for n in dir(MatrixCase) if n.startswith("test_login")]
# and for one whose colour schemes can be set here (COLOUR_SCHEMES), or that the README
# gives a key recipe for, for the tray menu (RECIPE) or the quick-open window (QUICK_OPEN_RECIPE)
SCHEME_CASES = [n for n in dir(MatrixCase) if n.startswith("test_colour_schemes")]
RECIPE_CASES = [n for n in dir(MatrixCase) if n.startswith("test_readme_key_for_the_tray_menu")]
QUICK_OPEN_CASES = [n for n in dir(MatrixCase) if n.startswith("test_readme_key_for_quick_open")]
# and for one whose own search the program is found in (search), and that hands the search on
# to the program (launch_search)
LAUNCH_SEARCH_CASES = [n for n in dir(MatrixCase) if n.startswith("test_desktop_search_hands")]
SEARCH_CASES = [n for n in dir(MatrixCase) if n.startswith("test_desktop_search") and n not in LAUNCH_SEARCH_CASES]
NO_HOST_CASES = [n for n in dir(MatrixCase) if n.startswith("test_no_host")]
HOST_CASES = [
    n
    for n in dir(MatrixCase)
    if n.startswith("test_")
    and n
    not in SESSION_CASES
    + SCHEME_CASES
    + RECIPE_CASES
    + QUICK_OPEN_CASES
    + SEARCH_CASES
    + LAUNCH_SEARCH_CASES
    + NO_HOST_CASES
]


def wanted(desktop):
    """The cases a desktop runs."""
    if not desktop.has_host:
        return NO_HOST_CASES
    return (
        HOST_CASES
        + (SESSION_CASES if hasattr(desktop, "log_in") else [])
        + (SCHEME_CASES if hasattr(desktop, "COLOUR_SCHEMES") else [])
        + (RECIPE_CASES if hasattr(desktop, "RECIPE") else [])
        + (QUICK_OPEN_CASES if hasattr(desktop, "QUICK_OPEN_RECIPE") else [])
        + (SEARCH_CASES if hasattr(desktop, "search") else [])
        + (LAUNCH_SEARCH_CASES if hasattr(desktop, "launch_search") else [])
    )


# One class per desktop, named as ctest shows it.
CLASSES = {}
for _desktop in desktops.DESKTOPS.values():
    _name = "".join(part.capitalize() for part in _desktop.name.split("-"))
    CLASSES[_name] = globals()[_name] = type(_name, (MatrixCase, unittest.TestCase), {"desktop": _desktop})


# Cases that today's program does not pass yet, with what is missing; they are left out of
# the list ctest registers and run by hand with --all.
PENDING = {}


# The README's table: one row per behaviour, one column per desktop.
ROWS = [
    ("test_icon_when_host_starts_0s_after", "icon appears, tray host started 0 s after the program"),
    ("test_icon_when_host_starts_2s_after", "... 2 s after"),
    ("test_icon_when_host_starts_10s_after", "... 10 s after"),
    ("test_icon_comes_back_after_the_host_restarts", "icon comes back after the tray host restarts"),
    ("test_login_keeps_a_hidden_start_hidden", "login: the session starts it before the panel, it stays hidden"),
    ("test_login_after_start_at_login", "login after Start at Login: started hidden; unticked, the entry is gone"),
    ("test_left_click_shows_and_focuses", "activate (left click) shows the hidden window, focused"),
    ("test_second_launch_brings_an_unfocused_window_forward", "a second launch brings the unfocused window forward"),
    (
        "test_show_window_from_the_desktops_launcher_brings_the_window_forward",
        "Show Window from the desktop's launcher brings the unfocused window forward",
    ),
    ("test_right_click_menu_at_the_icon_opens_preset_2c", "right click: the menu pops up at the icon, preset 2c opens"),
    (
        "test_submenu_opens_wholly_on_the_screen",
        "the tray menu's submenu opens wholly on the screen, its entries' arrows drawn",
    ),
    ("test_caption_renamed_a_moment_ago_shows_in_the_menu", "a caption renamed a moment ago shows in the menu"),
    ("test_right_click_while_shown_offers_no_presets", "right click while the window is shown: no preset menu"),
    (
        "test_message_box_from_the_tray_menu_is_centred_in_front_and_takes_input",
        "message box from the tray menu: centred, in front, takes input",
    ),
    ("test_task_bar_finds_the_programs_own_icon", "the task bar finds the program's own icon"),
    ("test_tray_icon_stands_out_from_the_panel", "the tray icon, one-colour where the panel asks, stands out 3:1"),
    ("test_readme_key_for_the_tray_menu", "the README's key for the tray menu, followed as written, opens it"),
    (
        "test_readme_key_for_quick_open_opens_preset_2c",
        "the README's key for the quick-open window, followed as written: letters and Enter open 2c, Escape nothing",
    ),
    (
        "test_colour_schemes_keep_text_and_icons_readable",
        "light and dark colour schemes: text stands out 4.5:1, icons 3:1, on a grab",
    ),
    ("test_desktop_search_opens_preset_2c", "the desktop's own search finds preset 2c, Enter opens it"),
    (
        "test_desktop_search_starts_the_program_and_opens_preset_2c",
        "... the program not running: the search starts it hidden, Enter opens 2c",
    ),
    (
        "test_desktop_search_hands_its_letters_to_quick_open",
        "... the search handed on: the quick-open window with the letters typed, Enter opens 2c",
    ),
    ("test_no_host_close_box_and_hide_leave_it_reachable", "no tray: close box and Hide leave it reachable"),
]


def table():
    """The README's table of what each desktop shows: "tested", or why not."""
    names = list(CLASSES)
    notes = []

    def note(text):
        if text not in notes:
            notes.append(text)
        return "(%d)" % (notes.index(text) + 1)

    lines = ["| | %s |" % " | ".join(CLASSES[n].desktop.title for n in names), "|---|" + "---|" * len(names)]
    for method, title in ROWS:
        cells = []
        for name in names:
            desktop = CLASSES[name].desktop
            case = "%s.%s" % (name, method)
            if method not in wanted(desktop):
                cells.append("")
            elif method in desktop.LIMITS:
                cells.append("limit " + note(desktop.LIMITS[method]))
            elif method in desktop.PARTLY and case not in PENDING:
                cells.append("tested, limit " + note(desktop.PARTLY[method]))
            elif case in PENDING:
                cells.append("fails " + note(PENDING[case]))
            elif method in desktop.NOTES:
                cells.append("tested " + note(desktop.NOTES[method]))
            else:
                cells.append("tested")
        lines.append("| %s | %s |" % (title, " | ".join(cells)))
    lines.append("")
    lines.extend("- (%d) %s" % (i + 1, text) for i, text in enumerate(notes))
    return "\n".join(lines)


def cases(pending=False):
    """Each case with the processors its desktop takes."""
    for name, cls in CLASSES.items():
        for method in wanted(cls.desktop):
            case = "%s.%s" % (name, method)
            if method not in cls.desktop.LIMITS and (pending or case not in PENDING):
                yield case, cls.desktop.processors


if __name__ == "__main__":
    if sys.argv[1:] == ["--table"]:
        print(table())
        sys.exit(0)
    if sys.argv[1:] == ["--all"]:
        print("\n".join("%s %d" % entry for entry in cases(pending=True)))
        sys.exit(0)
    unittest.main(verbosity=2)
