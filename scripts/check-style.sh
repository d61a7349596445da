#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house style, checked or applied.
#   scripts/check-style.sh                  all four checks below; the build folder defaults to build/test
#   scripts/check-style.sh --format         fails on a C++ or C file that clang-format would change
#   scripts/check-style.sh --python         fails on a Python file that black would change or flake8 finds fault with
#   scripts/check-style.sh --spdx           fails on a source file without the licence line at its top
#   scripts/check-style.sh --tidy [BUILD]   runs clang-tidy (.clang-tidy) over every source file BUILD compiles
#   scripts/check-style.sh --fix            formats every C++, C and Python file and adds every missing licence line
#   scripts/check-style.sh --fix-spdx       only adds the missing licence lines
# Each check ends with the one command that fixes what it found, where a tool can fix it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fix_command="cmake --build --preset test --target format"

# The files of ours that match the patterns: what git tracks, or, in a copy of the
# tree without git, what lies under the folders (a list, separated by spaces). A
# pattern without a "*" is one path, taken as it is.
#   our_files "<folders>" <pattern>...
our_files() {
    local folders=$1 names=() paths=() p
    shift
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- "$@"
        return
    fi
    for p in "$@"; do
        case "$p" in
        *'*'*) names+=(${names[0]+-o} -name "$p") ;;
        *) paths+=("$p") ;;
        esac
    done
    # shellcheck disable=SC2086 # the folders are a list
    { find $folders \( "${names[@]}" \); [ ${#paths[@]} -eq 0 ] || printf '%s\n' "${paths[@]}"; } | sort
}

# Every C++ file of ours.
cpp_files() { our_files "src tests bench" '*.cpp' '*.h'; }

# What clang-format keeps in the house style: the C++ and the tests' C (the Wayland clients).
clang_format_files() { our_files "src tests bench" '*.cpp' '*.h' '*.c'; }

# Every Python file of ours: the desktop harnesses, the packaging check, the benchmarks.
python_files() { our_files "src tests bench scripts" '*.py'; }

spdx_line="SPDX-License-Identifier: GPL-3.0-or-later"

# Every file of ours that is code: it carries the licence line.
source_files() {
    our_files "src tests bench scripts cmake" '*.cpp' '*.h' '*.c' '*.py' '*.sh' '*.cmake' '*CMakeLists.txt' \
        CMakeLists.txt .ci/run
}

# The licence line stands first, or right under a "#!" line.
has_spdx() { head -n 2 "$1" | grep -q "$spdx_line"; }

add_spdx() {
    local comment="#"
    case "$1" in *.cpp | *.h | *.c) comment="//" ;; esac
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
    done < <(clang_format_files)
    if [ ${#bad[@]} -ne 0 ]; then
        echo "check-style: not in the house style (.clang-format):" >&2
        printf '  %s\n' "${bad[@]}" >&2
        clang-format --style=file --dry-run "${bad[0]}" 2>&1 | head -n 20 >&2 || true
        echo "check-style: fix with: $fix_command" >&2
        return 1
    fi
    echo "check-style: every C++ and C file is in the house style"
}

# A missing tool fails the check rather than passing it unseen.
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "check-style: $1 is not installed: bash scripts/deps.sh test installs it" >&2
    return 1
}

# black lays the Python out (its settings in pyproject.toml: the house's 120 columns);
# flake8 (.flake8) finds what no layout mends: unused imports and names, undefined names,
# lines too long to break.
check_python() {
    need black && need flake8 || return 1
    local files status=0 out
    mapfile -t files < <(python_files)
    [ ${#files[@]} -ne 0 ] || { echo "check-style: no Python files"; return 0; }
    if ! out=$(black --check "${files[@]}" 2>&1); then
        # black names each file it would change (or could not read); the diff shows the first.
        echo "check-style: not in the house style (black, pyproject.toml):" >&2
        out=$(grep -v -e '^$' -e '^Oh no' -e 'would be reformatted' -e 'would be left unchanged' <<<"$out" | sort)
        sed 's/^/  /' <<<"$out" >&2
        local first
        first=$(sed -n 's/^would reformat //p' <<<"$out" | head -n 1)
        [ -z "$first" ] || black --diff --quiet "$first" 2>&1 | head -n 20 >&2 || true
        echo "check-style: fix with: $fix_command" >&2
        status=1
    fi
    if ! flake8 "${files[@]}" >&2; then
        echo "check-style: flake8 (.flake8) found the above; fix them by hand" >&2
        status=1
    fi
    [ $status -ne 0 ] || echo "check-style: every Python file is in the house style and flake8 finds nothing"
    return $status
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
    clang_format_files | xargs clang-format --style=file -i
    echo "check-style: formatted $(clang_format_files | wc -l) C++ and C files"
    need black
    python_files | xargs black --quiet
    echo "check-style: formatted $(python_files | wc -l) Python files"
    ;;
--fix-spdx) fix_spdx ;;
--format) check_format ;;
--python) check_python ;;
--spdx) check_spdx ;;
--tidy) check_tidy "${2:-}" ;;
"")
    status=0
    check_format || status=1
    check_python || status=1
    check_spdx || status=1
    check_tidy || status=1
    exit $status
    ;;
*)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
