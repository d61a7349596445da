#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vantrel with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The house-style check (scripts/check-style.sh: clang-format and clang-tidy).
# Off until the whole tree has been formatted in one commit; that commit sets it to on.
style_check=off

bash scripts/deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
if [ "$style_check" = on ]; then
    bash scripts/check-style.sh
fi
ctest --preset test -j"$(nproc)" "$@"
