# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up on sway (Wayland), for run_benchmarks.py --sway.

sway runs headless as an unprivileged user (it is not meant to run as root),
with a session bus and its runtime folder on a tmpfs, as in a desktop session;
no tray host. A separate client, `swaymsg -t subscribe` on sway's IPC socket,
sees the moment each program's first window is mapped ("new" window event); the
time runs from the launch to that event. Peak memory is the process's VmHWM one
second later. Both programs run natively on Wayland (QT_QPA_PLATFORM=wayland).
"""

import glob
import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

NOBODY = 65534
CONFIG = "output HEADLESS-1 resolution 1280x1024 position 0 0\ndefault_border normal\n"


def _as_nobody(argv):
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + argv


def _end(process, grace=3.0):
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(grace)
    except ProcessLookupError:
        pass
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Sway:
    def __init__(self):
        self.root = tempfile.mkdtemp(
            prefix="vantrel-bench-sway-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None
        )
        os.chmod(self.root, 0o755)
        self.dirs = {}
        for sub in ("home", "config", "runtime"):
            self.dirs[sub] = os.path.join(self.root, sub)
            os.makedirs(self.dirs[sub], mode=0o700)
            os.chown(self.dirs[sub], NOBODY, NOBODY)
        self.processes = []
        self.watch = None

    def env(self, **extra):
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.dirs["home"],
            "USER": "nobody",
            "XDG_CONFIG_HOME": self.dirs["config"],
            "XDG_RUNTIME_DIR": self.dirs["runtime"],
            "LANG": "C.UTF-8",
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.dirs["runtime"], "bus"),
            "NO_AT_BRIDGE": "1",
        }
        env.update(extra)
        return env

    def spawn(self, argv, env):
        process = subprocess.Popen(
            _as_nobody(argv),
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL,
            start_new_session=True,
            cwd=self.dirs["home"],
        )
        self.processes.append(process)
        return process

    def __enter__(self):
        try:
            self.spawn(
                [
                    "dbus-daemon",
                    "--session",
                    "--nofork",
                    "--nopidfile",
                    "--address=" + self.env()["DBUS_SESSION_BUS_ADDRESS"],
                ],
                self.env(),
            )
            config = os.path.join(self.root, "sway.conf")
            with open(config, "w") as f:
                f.write(CONFIG)
            self.spawn(
                ["sway", "-c", config],
                self.env(
                    WLR_BACKENDS="headless",
                    WLR_LIBINPUT_NO_DEVICES="1",
                    WLR_RENDERER="pixman",
                    XDG_SESSION_TYPE="wayland",
                ),
            )
            deadline = time.monotonic() + 15
            while not self._sockets():
                if time.monotonic() > deadline:
                    raise RuntimeError("sway did not start")
                time.sleep(0.1)
            # The separate client that sees each window being mapped (sway's
            # socket can be there before sway answers).
            deadline = time.monotonic() + 15
            while not self._subscribe():
                if time.monotonic() > deadline:
                    raise RuntimeError("swaymsg did not subscribe to sway's window events")
                time.sleep(0.2)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for process in reversed(self.processes):
            _end(process)
        shutil.rmtree(self.root, ignore_errors=True)

    def _subscribe(self):
        # Subscribed to tick events as well, sway sends one at once: the sign that
        # the subscription holds.
        watch = subprocess.Popen(
            _as_nobody(["swaymsg", "-r", "-m", "-t", "subscribe", '["window", "tick"]']),
            env=self.wl_env(),
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        answer = b""
        while b'"first"' not in answer and select.select([watch.stdout], [], [], 5)[0]:
            chunk = os.read(watch.stdout.fileno(), 4096)
            if not chunk:
                break
            answer += chunk
        if b'"first"' not in answer:
            _end(watch)
            return False
        self.watch = watch
        self.processes.append(watch)
        return True

    def _sockets(self):
        ipc = glob.glob(os.path.join(self.dirs["runtime"], "sway-ipc.*.sock"))
        wl = [p for p in glob.glob(os.path.join(self.dirs["runtime"], "wayland-*")) if not p.endswith(".lock")]
        if ipc and wl:
            self.swaysock, self.wayland_display = ipc[0], os.path.basename(wl[0])
            return True
        return False

    def wl_env(self, **extra):
        return self.env(WAYLAND_DISPLAY=self.wayland_display, SWAYSOCK=self.swaysock, **extra)

    def write_settings(self, text):
        folder = os.path.join(self.dirs["config"], "Vantrel")
        os.makedirs(folder, exist_ok=True)
        os.chown(folder, NOBODY, NOBODY)
        path = os.path.join(folder, "Vantrel.ini")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        os.chown(path, NOBODY, NOBODY)

    def drain(self):
        while select.select([self.watch.stdout], [], [], 0)[0]:
            if not os.read(self.watch.stdout.fileno(), 65536):
                break

    def wait_new_window(self, pid, timeout):
        """The moment the "new" window event of a window of process pid arrives."""
        buffer = b""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not select.select([self.watch.stdout], [], [], max(0.0, deadline - time.monotonic()))[0]:
                continue
            chunk = os.read(self.watch.stdout.fileno(), 65536)
            if not chunk:
                break
            now = time.monotonic()
            buffer += chunk
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                try:
                    event = json.loads(line)
                except ValueError:
                    continue
                if event.get("change") == "new" and event.get("container", {}).get("pid") == pid:
                    return now
        raise RuntimeError("no window of %d was mapped within %ss" % (pid, timeout))


def start_once(sway, argv, settings, read_marks):
    sway.write_settings(settings)
    sway.drain()
    with tempfile.TemporaryFile() as err:
        begin = time.monotonic()
        # setpriv execs the program in the same process: its pid is the program's.
        process = subprocess.Popen(
            _as_nobody(argv),
            env=sway.wl_env(QT_QPA_PLATFORM="wayland", XDG_SESSION_TYPE="wayland"),
            stdout=subprocess.DEVNULL,
            stderr=err,
            stdin=subprocess.DEVNULL,
            start_new_session=True,
            cwd=sway.dirs["home"],
        )
        try:
            shown = sway.wait_new_window(process.pid, 30)
            time.sleep(1.0)
            with open("/proc/%d/status" % process.pid) as f:
                memory = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
        finally:
            _end(process)
        marks = read_marks(err, begin)
    marks["on the screen"] = (shown - begin) * 1000.0
    return (shown - begin) * 1000.0, memory / 1024.0, marks


def startup(vantrel, least, runs, settings, read_marks, before=None):
    results = {"vantrel": ([], [], []), "least": ([], [], [])}
    with Sway() as sway:
        # run from sway's home
        programs = [("vantrel", [os.path.abspath(vantrel)]), ("least", [os.path.abspath(least)])]
        if before:
            results["before"] = ([], [], [])
            programs.append(("before", [os.path.abspath(before)]))
        for _name, argv in programs:
            start_once(sway, argv, settings, read_marks)  # warm the caches once, not counted
        for run in range(runs):
            shift = run % len(programs)
            for name, argv in programs[shift:] + programs[:shift]:
                ms, mib, marks = start_once(sway, argv, settings, read_marks)
                for column, value in zip(results[name], (ms, mib, marks)):
                    column.append(value)
    return results
