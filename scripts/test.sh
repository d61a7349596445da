#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vantrel with its tests, runs every test, runs
# the unit tests again in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer (so that assertions run and a use-after-free fails),
# then checks the house style (scripts/check-style.sh: clang-format, black and
# flake8, the licence line, clang-tidy). Any of them failing fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
status=0
ctest --preset test -j"$(nproc)" "$@" || status=$?
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)" "$@" || status=1
bash scripts/check-style.sh || status=1
exit "$status"
