#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Vantrel needs that are not there yet.
#   scripts/deps.sh run    what building and running the program needs
#   scripts/deps.sh unit   that, plus what configuring and building every test and running
#                          the unit tests need (ctest --preset test -LE desktop -E '^packaging_')
#   scripts/deps.sh test   that, plus what the packaging checks, the style checks and the
#                          real-desktop suites need: everything scripts/test.sh (CI) runs
#   scripts/deps.sh bench  that, plus what the benchmarks measure against (bench/run_benchmarks.py)
set -euo pipefail

run_packages=(cmake g++ make qt6-base-dev qt6-svg-dev qt6-wayland fonts-liberation
              # lrelease compiles the translations (lupdate gathers them), through Qt's CMake functions
              qt6-tools-dev qt6-l10n-tools
              # the types of the X11 startup-notification messages (the library is Qt's, loaded at run time)
              libxcb1-dev)
unit_packages=(python3 dbus strace xvfb clang-format
               # configuring the test tree lists the desktop suites' cases, which imports their
               # D-Bus and GObject bindings, and builds the Wayland clients of the matrix
               python3-dbus python3-gi pkg-config libwayland-dev libxkbcommon-dev wayland-protocols
               # Qt's own texts in German and French (a message box's buttons), checked by the language tests
               qt6-translations-l10n)
test_packages=(xauth openbox trayer xdotool imagemagick x11-utils
               desktop-file-utils dpkg-dev file clang-tidy
               # the Python's layout and lint checks (scripts/check-style.sh --python)
               black flake8
               # the package's checks: lintian, the AppStream validator, hardening-check, and GTK
               # to draw the one-colour icon as the panels do
               lintian appstream devscripts gir1.2-gtk-3.0 librsvg2-common hicolor-icon-theme
               # the accessibility bus a screen reader reads the window through
               at-spi2-core
               # the real-desktop matrix: sway with waybar, the Xfce panel, KDE Plasma, GNOME Shell
               # (qt6-wayland, the Wayland clients' libraries and protocols come with the levels before)
               sway waybar grim wtype xwayland weston
               libglib2.0-bin xfce4-panel xfconf xfce4-session xfce4-settings
               plasma-workspace kwin-wayland plasma-desktop qtwayland5 libkf5service-bin
               gnome-shell gnome-shell-extension-appindicator mutter dbus-x11)
# rofi, the launcher the quick-open window is measured against; the X extensions the
# benchmark types (XTest) and sees repaints (Damage) through, loaded with ctypes
bench_packages=(rofi libxtst6 libxdamage1)

packages=("${run_packages[@]}")
case "${1:-run}" in
run) ;;
unit) packages+=("${unit_packages[@]}") ;;
test) packages+=("${unit_packages[@]}" "${test_packages[@]}") ;;
bench) packages+=("${unit_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
*)
    sed -n '3,9p' "$0" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
