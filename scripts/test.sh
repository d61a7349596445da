#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vantrel with its tests, runs every test, then
# checks the house style (scripts/check-style.sh: clang-format, the licence line,
# clang-tidy). Either failing fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
status=0
ctest --preset test -j"$(nproc)" "$@" || status=$?
bash scripts/check-style.sh || status=1
exit "$status"
