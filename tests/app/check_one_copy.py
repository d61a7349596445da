#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's module carries no copy of what the executable has.

  python3 check_one_copy.py <vantrel> <vantrel-program.so>

The executable exports its symbols and the module takes the Qt-Core-only parts
(the single instance, the command line, the translations) from it. Were one of
their libraries linked into the module as well, the module would bind to its own
copy (it exports nothing but its entry point) and hold a second SingleInstance
class, whose signals a connection by member pointer from the other copy never
finds. Every function and object the executable defines for others to use
(uppercase in nm: not inline, not a template's) is defined nowhere in the module,
and the module takes some of them from it."""

import subprocess
import sys


def symbols(binary, *options):
    listed = subprocess.run(["nm", "--defined-only", *options, binary], capture_output=True, text=True, check=True)
    return [line.split() for line in listed.stdout.splitlines() if len(line.split()) == 3]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, module = sys.argv[1:]
    # What the executable defines: code, data, read-only data and zeroed data, not weak.
    offered = {name for _address, kind, name in symbols(executable, "--extern-only") if kind in "TDRB"}
    # What the module defines, its own local symbols included (its version script made them local).
    defined = {name for _address, kind, name in symbols(module) if kind in "TtDdRrBb"}
    taken = subprocess.run(["nm", "--dynamic", "--undefined-only", module], capture_output=True, text=True, check=True)
    imported = {line.split()[-1].split("@")[0] for line in taken.stdout.splitlines() if line.strip()}
    twice = sorted(offered & defined - {"_init", "_fini", "__bss_start", "_edata", "_end"})
    failures = []
    if twice:
        shown = subprocess.run(["c++filt"], input="\n".join(twice[:20]), capture_output=True, text=True).stdout
        failures.append(f"the module has its own copy of {len(twice)} of the executable's symbols:\n{shown}")
    if not offered & imported:
        failures.append("the module takes nothing from the executable")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
