#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a later launch costs: wall time and peak memory of `vantrel --show` and
`vantrel --open` against a running program, for one build or two side by side.

  python3 bench/later_launch.py --vantrel <built vantrel> [--before <another build>] [--runs 30]

Each build's program runs on a private Xvfb display (no window manager) on
folders of its own, and its later launches are started in turn, alternating
which build goes first. A launch is timed from just before it is started to
its end (os.wait4), and its peak resident memory is the kernel's ru_maxrss for
it. The launches run as from a desktop (DISPLAY set, Qt's default platform),
and once more with no DISPLAY at all (a terminal over ssh, a script): a build
whose later launch needs a display cannot hand over there.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1024x768x24"], pass_fds=(write,)
    )
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


class Program:
    """One build's running program, on folders of its own."""

    def __init__(self, binary, display):
        self.binary = binary
        self.root = tempfile.mkdtemp(prefix="later-launch-")
        for name in ("config", "runtime", "home"):
            os.mkdir(os.path.join(self.root, name), 0o700)
        self.env = {
            key: value
            for key, value in os.environ.items()
            if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN")
        }
        self.env.update(
            DISPLAY=display,
            XDG_CONFIG_HOME=os.path.join(self.root, "config"),
            XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
            HOME=os.path.join(self.root, "home"),
            DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.root, "no-bus"),
        )
        self.process = subprocess.Popen([binary], env=self.env, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.root, "runtime", "vantrel.socket")
        deadline = time.monotonic() + 20
        # The socket is there before the program serves: wait for a first answer.
        while time.monotonic() < deadline:
            if os.path.exists(socket) and self.launch(["--show"], display=True)[2] == 0:
                return
            time.sleep(0.05)
        raise RuntimeError("%s did not start" % binary)

    def launch(self, arguments, display):
        env = dict(self.env)
        if not display:
            del env["DISPLAY"]
            env["QT_QPA_PLATFORM"] = "xcb"  # as on an X11 desktop, whose setting a terminal keeps
        begin = time.perf_counter()
        child = subprocess.Popen(
            [self.binary] + arguments, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        return time.perf_counter() - begin, usage.ru_maxrss, child.returncode

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--vantrel", required=True)
    parser.add_argument("--before", help="another build of vantrel, measured in the same run")
    parser.add_argument("--runs", type=int, default=30)
    options = parser.parse_args()

    server, display = start_xvfb()
    builds = [("this build", options.vantrel)] + ([("before", options.before)] if options.before else [])
    programs = {}
    try:
        for name, binary in builds:
            programs[name] = Program(binary, display)
        cases = [("--show, with DISPLAY", ["--show"], True), ("--show, no DISPLAY", ["--show"], False)]
        results = {(name, case[0]): [] for name, _ in builds for case in cases}
        for run in range(options.runs):
            order = builds if run % 2 == 0 else list(reversed(builds))
            for case, arguments, with_display in cases:
                for name, _ in order:
                    results[(name, case)].append(programs[name].launch(arguments, with_display))
        print("later launch against a running program, median of %d (alternating)" % options.runs)
        print("| launch | build | wall time | peak memory | ends with |")
        print("|---|---|---|---|---|")
        for case, _, _ in cases:
            for name, _ in builds:
                measured = results[(name, case)]
                wall = statistics.median(m[0] for m in measured) * 1000
                rss = statistics.median(m[1] for m in measured) / 1024
                statuses = sorted({m[2] for m in measured})
                print("| %s | %s | %.1f ms | %.2f MiB | %s |" % (case, name, wall, rss, ", ".join(map(str, statuses))))
    finally:
        for program in programs.values():
            program.stop()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
