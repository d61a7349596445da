# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the cases of a unittest script, one "Class.test_name processors" a line: the
cases ctest registers, and how many processors each takes of the machine. A script that
chooses its own cases (the desktop matrix: a desktop's limits, the cases that do not pass
yet) says which in a function cases(pending=False) that yields (case, processors); of any
other, every case `python3 <script.py>` would run, at DEFAULT_PROCESSORS each.

Usage: listcases.py <script.py> [--all]   (--all: with the cases that do not pass yet)
"""

import importlib.util
import os
import sys
import unittest

# A case starts the program and a desktop of its own: it takes more than one processor.
DEFAULT_PROCESSORS = 3


def case_ids(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from case_ids(test)
        else:
            yield test.id()


def cases(module, pending=False):
    if hasattr(module, "cases"):
        yield from module.cases(pending=pending)
        return
    for case in case_ids(unittest.defaultTestLoader.loadTestsFromModule(module)):
        yield case.split(".", 1)[1] if case.startswith(module.__name__ + ".") else case, DEFAULT_PROCESSORS


def main():
    script = os.path.abspath(sys.argv[1])
    name = os.path.splitext(os.path.basename(script))[0]
    sys.path.insert(0, os.path.dirname(script))
    spec = importlib.util.spec_from_file_location(name, script)
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module
    spec.loader.exec_module(module)
    found = ["%s %d" % entry for entry in cases(module, pending=sys.argv[2:] == ["--all"])]
    if not found:
        sys.exit("%s: no test cases" % script)
    print("\n".join(found))


if __name__ == "__main__":
    main()
