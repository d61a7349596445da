#!/usr/bin/env bash
# The house style, checked or applied.
#   scripts/check-style.sh                  both checks below; the build folder defaults to build/test
#   scripts/check-style.sh --format         fails on a C++ file that clang-format would change
#   scripts/check-style.sh --tidy [BUILD]   runs clang-tidy (.clang-tidy) over every source file BUILD compiles
#   scripts/check-style.sh --fix            rewrites every C++ file in the house style
# Both checks end with the one command that fixes what they found, where a tool can fix it.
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
    cpp_files | xargs clang-format --style=file -i
    echo "check-style: formatted $(cpp_files | wc -l) files"
    ;;
--format) check_format ;;
--tidy) check_tidy "${2:-}" ;;
"")
    status=0
    check_format || status=1
    check_tidy || status=1
    exit $status
    ;;
*)
    sed -n '2,7p' "$0" >&2
    exit 2
    ;;
esac
