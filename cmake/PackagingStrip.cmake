# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files, after they were stripped: the .comment
# section names the compiler's version ("GCC: (Debian 12.2.0-14) 12.2.0"),
# which nothing at run time reads; Debian's own packages go without it.
set(binary "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/vantrel")
find_program(OBJCOPY_PROGRAM objcopy REQUIRED)
execute_process(COMMAND "${OBJCOPY_PROGRAM}" --remove-section=.comment "${binary}" COMMAND_ERROR_IS_FATAL ANY)
