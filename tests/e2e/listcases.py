# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the cases of a unittest script, one Class.test_name a line: the cases
`python3 <script.py>` would run. CMake registers each as a ctest test.

Usage: listcases.py <script.py> [<class to leave out>...]
"""

import importlib.util
import os
import sys
import unittest


def case_ids(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from case_ids(test)
        else:
            yield test.id()


def main():
    script = os.path.abspath(sys.argv[1])
    leave_out = set(sys.argv[2:])
    name = os.path.splitext(os.path.basename(script))[0]
    sys.path.insert(0, os.path.dirname(script))
    spec = importlib.util.spec_from_file_location(name, script)
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module
    spec.loader.exec_module(module)
    cases = []
    for case in case_ids(unittest.defaultTestLoader.loadTestsFromModule(module)):
        if case.startswith(name + "."):
            case = case[len(name) + 1 :]
        if case.split(".")[0] not in leave_out:
            cases.append(case)
    if not cases:
        sys.exit("%s: no test cases" % script)
    print("\n".join(cases))


if __name__ == "__main__":
    main()
