#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house style, checked or applied.
#   scripts/check-style.sh                  all three checks below; the build folder defaults to build/test
#   scripts/check-style.sh --format         fails on a C++ file that clang-format would change
#   scripts/check-style.sh --spdx           fails on a source file without the licence line at its top
#   scripts/check-style.sh --tidy [BUILD]   runs clang-tidy (.clang-tidy) over every source file BUILD compiles
#   scripts/check-style.sh --fix            formats every C++ file and adds every missing licence line
#   scripts/check-style.sh --fix-spdx       only adds the missing licence lines
# Each check ends with the one command that fixes what it found, where a tool can fix it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fix_command="cmake --build --preset test --target format"

# Every C++ file of ours: what git tracks, or everything under the source folders
# in a copy of the tree without git.
cpp_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- '*.cpp' '*.h'
    else
        find src tests bench -name '*.cpp' -o -name '*.h' | sort
    fi
}

spdx_line="SPDX-License-Identifier: GPL-3.0-or-later"

# Every file of ours that is code: it carries the licence line.
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- '*.cpp' '*.h' '*.py' '*.sh' '*.cmake' '*CMakeLists.txt' .ci/run
    else
        { find src tests bench scripts cmake \( -name '*.cpp' -o -name '*.h' -o -name '*.py' -o -name '*.sh' \
              -o -name '*.cmake' -o -name CMakeLists.txt \) ; echo CMakeLists.txt; echo .ci/run; } | sort
    fi
}

# The licence line stands first, or right under a "#!" line.
has_spdx() { head -n 2 "$1" | grep -q "$spdx_line"; }

add_spdx() {
    local comment="#"
    case "$1" in *.cpp | *.h) comment="//" ;; esac
    if head -n 1 "$1" | grep -q '^#!'; then
        sed -i "1a $comment $spdx_line" "$1"
    else
        sed -i "1i $comment $spdx_line" "$1"
    fi
}

check_spdx() {
    local bad=()
    while IFS= read -r f; do
        has_spdx "$f" || bad+=("$f")
    done < <(source_files)
    if [ ${#bad[@]} -ne 0 ]; then
        echo "check-style: no \"$spdx_line\" line at the top of:" >&2
        printf '  %s\n' "${bad[@]}" >&2
        echo "check-style: fix with: $fix_command" >&2
        return 1
    fi
    echo "check-style: every source file carries the licence line"
}

fix_spdx() {
    local added=0
    while IFS= read -r f; do
        has_spdx "$f" || { add_spdx "$f"; added=$((added + 1)); }
    done < <(source_files)
    echo "check-style: added the licence line to $added files"
}

check_format() {
    local bad=()
    while IFS= read -r f; do
        clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done < <(cpp_files)
    if [ ${#bad[@]} -ne 0 ]; then
        echo "check-style: not in the house style (.clang-format):" >&2
        printf '  %s\n' "${bad[@]}" >&2
        clang-format --style=file --dry-run "${bad[0]}" 2>&1 | head -n 20 >&2 || true
        echo "check-style: fix with: $fix_command" >&2
        return 1
    fi
    echo "check-style: every C++ file is in the house style"
}

check_tidy() {
    local build=${1:-build/test}
    if [ ! -f "$build/compile_commands.json" ]; then
        echo "check-style: no $build/compile_commands.json: configure first (cmake --preset test)" >&2
        return 1
    fi
    # Only our own files: not what moc and rcc generate into the build folder.
    local sources
    mapfile -t sources < <(cpp_files | grep '\.cpp$' | sed "s|^|$root/|")
    echo "check-style: clang-tidy on ${#sources[@]} files"
    if ! run-clang-tidy -quiet -p "$build" -j "${STYLE_JOBS:-$(nproc)}" \
            -header-filter="^$root/(src|tests|bench)/" "${sources[@]}" 2>&1 |
            sed 's/\x1b\[[0-9;]*m//g' >"$build/clang-tidy.log"; then
        grep -E '^/.*(warning|error):' "$build/clang-tidy.log" | sort -u >&2 || tail -n 40 "$build/clang-tidy.log" >&2
        echo "check-style: clang-tidy found the above (full output in $build/clang-tidy.log); fix them by hand" >&2
        return 1
    fi
    echo "check-style: clang-tidy found nothing"
}

case "${1:-}" in
--fix)
    fix_spdx
    cpp_files | xargs clang-format --style=file -i
    echo "check-style: formatted $(cpp_files | wc -l) files"
    ;;
--fix-spdx) fix_spdx ;;
--format) check_format ;;
--spdx) check_spdx ;;
--tidy) check_tidy "${2:-}" ;;
"")
    status=0
    check_format || status=1
    check_spdx || status=1
    check_tidy || status=1
    exit $status
    ;;
*)
    sed -n '2,9p' "$0" >&2
    exit 2
    ;;
esac
