# SPDX-License-Identifier: GPL-3.0-or-later
# The house style and the static checks, as build targets:
#   format        rewrites every C++ and C file of the tree in the style of .clang-format,
#                 every Python file with black, and puts the licence line at the top of
#                 every source file
#   format-check  fails when a file is not in that style, or flake8 finds fault with the Python
#   tidy          runs clang-tidy with the checks of .clang-tidy over every file built
# scripts/check-style.sh does the work, so the targets, CI and a contributor
# without a build folder all check the same way.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(_vantrel_style ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-style.sh)
add_custom_target(format
    COMMAND bash ${_vantrel_style} --fix
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the tree with clang-format and black"
    VERBATIM USES_TERMINAL)
add_custom_target(format-check
    COMMAND bash ${_vantrel_style} --format
    COMMAND bash ${_vantrel_style} --python
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM USES_TERMINAL)
add_custom_target(tidy
    COMMAND bash ${_vantrel_style} --tidy ${PROJECT_BINARY_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM USES_TERMINAL)
