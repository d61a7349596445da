# SPDX-License-Identifier: GPL-3.0-or-later
"""X11 seen from outside the programs, for the benchmarks: the Xlib structures the
benchmarks read, and a window's repaints.

A separate X client types into the focused window with the XTest extension and
watches what the program draws into its window with the Damage extension: the
server reports every rectangle drawn there (DamageReportRawRectangles), so the
time from a key to the repaint it caused is seen the same way for any program,
whatever toolkit it draws with.
"""

import ctypes
import select
import time

DAMAGE_NOTIFY = 0  # added to the extension's first event number
REPORT_RAW_RECTANGLES = 0
UNMAP_NOTIFY = 18
MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
IS_VIEWABLE = 2


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("drawable", ctypes.c_ulong),
        ("damage", ctypes.c_ulong),
        ("level", ctypes.c_int),
        ("more", ctypes.c_int),
        ("timestamp", ctypes.c_ulong),
        ("area", XRectangle),
        ("geometry", XRectangle),
    ]


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XReparentEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("parent", ctypes.c_ulong),
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("override_redirect", ctypes.c_int),
    ]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


def _library(name):
    try:
        return ctypes.cdll.LoadLibrary(name)
    except OSError as error:
        raise RuntimeError("%s is not installed (%s)" % (name, error))


class RepaintWatcher:
    """One X connection that sees windows mapped (the window manager's frame or an
    override-redirect window, with the program's own window inside), presses keys
    and times the repaint each one causes."""

    def __init__(self, display):
        x = self.x = _library("libX11.so.6")
        self.damage = _library("libXdamage.so.1")
        self.xtest = _library("libXtst.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.damage.XDamageQueryExtension.argtypes = [
            ctypes.c_void_p,
            ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_int),
        ]
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        # A window can be gone before it is asked about: ignore X errors.
        self.ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(ctypes.cast(self.ignore_errors, ctypes.c_void_p))
        self.dpy = x.XOpenDisplay((":%d" % display).encode())
        if not self.dpy:
            raise RuntimeError("cannot open display :%d" % display)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise RuntimeError("the X server has no Damage extension")
        self.damage_notify = event_base.value + DAMAGE_NOTIFY
        self.root = x.XDefaultRootWindow(self.dpy)
        x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY)
        x.XSync(self.dpy, 0)
        self.watched = None

    def close(self):
        self.x.XCloseDisplay(self.dpy)

    def _events(self, timeout):
        """The events until timeout seconds pass; then None once."""
        event = XEvent()
        deadline = time.monotonic() + timeout
        fd = self.x.XConnectionNumber(self.dpy)
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                yield event
            left = deadline - time.monotonic()
            if left <= 0:
                yield None
                return
            select.select([fd], [], [], left)

    def drain(self):
        for event in self._events(0):
            if event is None:
                return

    def wait_window(self, timeout):
        """The next window put on the screen: (the moment, the program's own window). A
        window the window manager manages is mapped in its frame, after it was moved from
        the root window into that frame; an override-redirect window is mapped itself."""
        moved = None
        for event in self._events(timeout):
            if event is None:
                raise RuntimeError("nothing was shown within %ss" % timeout)
            if event.type == REPARENT_NOTIFY:
                reparented = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XReparentEvent)).contents
                if reparented.parent != self.root:
                    moved = reparented.window
            elif event.type == MAP_NOTIFY:
                mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                if mapped.override_redirect or moved is not None:
                    return time.monotonic(), (mapped.window if mapped.override_redirect else moved)

    def viewable(self, window):
        attributes = XWindowAttributes()
        return bool(
            self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes))
            and attributes.map_state == IS_VIEWABLE
        )

    def watch(self, window):
        """Reports from now on every rectangle drawn into the window."""
        self.unwatch()
        self.watched = self.damage.XDamageCreate(self.dpy, window, REPORT_RAW_RECTANGLES)
        self.x.XSync(self.dpy, 0)

    def unwatch(self):
        if self.watched:
            self.damage.XDamageDestroy(self.dpy, self.watched)
            self.x.XSync(self.dpy, 0)
            self.watched = None

    def _next_drawn(self, timeout):
        """The moment of the next rectangle drawn into the watched window, or None when
        nothing was drawn within timeout seconds."""
        for event in self._events(timeout):
            if event is None:
                return None
            if event.type == self.damage_notify:
                drawn = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XDamageNotifyEvent)).contents
                # A text cursor's blink draws a rectangle a few pixels wide: no answer to a key.
                if drawn.area.width > 4:
                    return time.monotonic()

    def _drawn(self, quiet, first_within):
        """The moments of the rectangles drawn, the first within first_within seconds, each
        later one within quiet seconds of the one before."""
        moments = []
        while True:
            moment = self._next_drawn(quiet if moments else first_within)
            if moment is None:
                return moments
            moments.append(moment)

    def settle(self, quiet=0.1, timeout=5.0):
        """Waits until nothing has been drawn for quiet seconds (at most timeout seconds)."""
        deadline = time.monotonic() + timeout
        while self._next_drawn(quiet) is not None and time.monotonic() < deadline:
            pass

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))

    def key(self, name):
        """Presses and releases a key (a keysym's name: "a", "space", "Escape")."""
        code = self.keycode(name)
        self.xtest.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XFlush(self.dpy)

    def key_to_repaint(self, name, quiet=0.06):
        """Presses a key in the watched window once nothing is drawn there, and returns the
        ms from the press to the last rectangle drawn in answer (until quiet seconds pass
        with nothing drawn), or None when nothing was drawn within a second."""
        self.settle()
        code = self.keycode(name)
        begin = time.monotonic()
        self.xtest.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.x.XFlush(self.dpy)
        moments = self._drawn(quiet, 1.0)
        self.xtest.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x.XFlush(self.dpy)
        return (moments[-1] - begin) * 1000.0 if moments else None
