#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what Vantrel installs, as a desktop and apt see it.

    check_package.py install <build dir>   cmake --install into a DESTDIR
    check_package.py deb <build dir>       cpack -G DEB into a temporary folder

Both check the file list (program, menu entry, every icon size and the SVG),
the pixel size of each PNG, and run desktop-file-validate on the menu entry.
The deb mode also checks the package's name and its dependencies.
"""
import configparser
import gzip
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
EXPECTED = (
    ["usr/bin/vantrel", "usr/share/applications/vantrel.desktop",
     "usr/share/icons/hicolor/scalable/apps/vantrel.svg", "usr/share/man/man1/vantrel.1.gz"]
    + [f"usr/share/icons/hicolor/{s}x{s}/apps/vantrel.png" for s in ICON_SIZES]
    + [f"usr/share/vantrel/translations/vantrel_{language}.qm" for language in ("de", "fr")])

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_tree(root):
    for rel in EXPECTED:
        check(os.path.isfile(os.path.join(root, rel)), f"missing {rel}")
    # Nothing else is installed but the documentation (no test or build tool).
    for folder, _dirs, files in os.walk(root):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), root)
            check(rel in EXPECTED or rel.startswith("usr/share/doc/vantrel/"), f"unexpected file {rel}")
    if failures:
        return
    binary = os.path.join(root, "usr/bin/vantrel")
    check(os.stat(binary).st_mode & stat.S_IXOTH, "usr/bin/vantrel is not executable")
    with open(binary, "rb") as f:
        check(f.read(4) == b"\x7fELF", "usr/bin/vantrel is not an ELF program")
    for s in ICON_SIZES:
        rel = f"usr/share/icons/hicolor/{s}x{s}/apps/vantrel.png"
        check(png_size(os.path.join(root, rel)) == (s, s), f"{rel} is not a {s}x{s} PNG")
    with open(os.path.join(root, "usr/share/icons/hicolor/scalable/apps/vantrel.svg")) as f:
        check("<svg" in f.read(), "the scalable icon is not an SVG")

    desktop = os.path.join(root, "usr/share/applications/vantrel.desktop")
    result = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
    check(result.returncode == 0 and not result.stdout.strip(),
          f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop)
    values = dict(entry["Desktop Entry"]) if entry.has_section("Desktop Entry") else {}
    wanted = {"Type": "Application", "Name": "Vantrel", "GenericName": "Folder Launcher", "Exec": "vantrel",
              "Icon": "vantrel", "Categories": "Utility;", "StartupNotify": "false", "Terminal": "false"}
    for key, value in wanted.items():
        check(values.get(key) == value, f"vantrel.desktop {key}={values.get(key)!r}, wanted {value!r}")
    check(bool(values.get("Comment")), "vantrel.desktop has no Comment")
    # A launcher's right-click menu offers these.
    actions = {"show-window": ("Show Window", "vantrel --show"), "tray-menu": ("Tray Menu", "vantrel --menu")}
    check(values.get("Actions") == "show-window;tray-menu;", f"vantrel.desktop Actions={values.get('Actions')!r}")
    for action, (name, command) in actions.items():
        section = f"Desktop Action {action}"
        got = dict(entry[section]) if entry.has_section(section) else {}
        check(got.get("Name") == name and got.get("Exec") == command, f"[{section}] is {got!r}")

    # The manual page is there and man lays it out without a warning.
    page = os.path.join(root, "usr/share/man/man1/vantrel.1.gz")
    with gzip.open(page, "rt") as f:
        source = f.read()
    for option in ("--show", "--open", "--menu", "--import-bookmarks", "--help", "--version"):
        check(option.replace("-", "\\-") in source, f"the manual page does not describe {option}")
    if shutil.which("man"):
        shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                               env=dict(os.environ, MANWIDTH="80", LC_ALL="C"))
        check(shown.returncode == 0 and "import-bookmarks" in shown.stdout and not shown.stderr.strip(),
              f"man -l vantrel.1.gz: {shown.returncode} {shown.stderr.strip()}")


def check_install(build, tmp):
    root = os.path.join(tmp, "root")
    run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=root))
    check_tree(root)


def check_deb(build, tmp):
    run(["cpack", "-G", "DEB", "-B", tmp, "--config", os.path.join(build, "CPackConfig.cmake")])
    debs = [f for f in os.listdir(tmp) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit(f"expected one .deb in {tmp}, found {debs}")
    deb = os.path.join(tmp, debs[0])
    check(debs[0].startswith("vantrel_"), f"package file {debs[0]} is not vantrel_*.deb")
    check(run(["dpkg-deb", "-f", deb, "Package"]).strip() == "vantrel", "package name is not vantrel")
    depends = [d.strip().split(" ")[0] for d in run(["dpkg-deb", "-f", deb, "Depends"]).split(",")]
    for package in ("fonts-liberation", "qt6-wayland", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6svg6",
                    "libqt6dbus6"):
        check(package in depends, f"Depends lacks {package}: {depends}")
    listed = {line.split()[-1].lstrip("./") for line in run(["dpkg-deb", "-c", deb]).splitlines()}
    for rel in EXPECTED:
        check(rel in listed, f"package lacks {rel}")
    root = os.path.join(tmp, "root")
    run(["dpkg-deb", "-x", deb, root])
    check_tree(root)
    check_libc_dependency(run(["dpkg-deb", "-f", deb, "Depends"]), os.path.join(root, "usr", "bin", "vantrel"))


def glibc_needed(binary):
    """The oldest glibc that runs the binary: the highest GLIBC_2.N it asks of
    libc.so.6, and 2.36 if it carries packed relative relocations."""
    needed = (0, 0)
    dynamic = run(["objdump", "-p", binary])
    for version in re.findall(r"\bGLIBC_(2\.\d+(?:\.\d+)?|ABI_DT_RELR)\b", dynamic):
        wanted = (2, 36) if version == "ABI_DT_RELR" else tuple(int(n) for n in version.split("."))
        needed = max(needed, wanted)
    return needed


def check_libc_dependency(depends, binary):
    needed = glibc_needed(binary)
    promised = [tuple(int(n) for n in m.split(".")) for m in re.findall(r"libc6 \(>= ([\d.]+)\)", depends)]
    check(promised and max(promised) >= needed,
          f"Depends promises libc6 {promised}, the binary needs glibc {'.'.join(map(str, needed))}: {depends}")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("install", "deb"):
        sys.exit(__doc__)
    mode, build = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="vantrel-pkg-") as tmp:
        (check_install if mode == "install" else check_deb)(build, tmp)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("ok:", ", ".join(EXPECTED))


if __name__ == "__main__":
    main()
