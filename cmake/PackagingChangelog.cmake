# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files: the package's release history is signed by
# the package's maintainer, however the maintainer was given (configuring with
# VANTREL_MAINTAINER, or cpack -D CPACK_DEBIAN_PACKAGE_MAINTAINER=...), as
# Debian's changelog format wants a name and a mail address on every entry.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/vantrel/changelog.gz")
if(NOT EXISTS "${staged}" OR NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
    return()
endif()
file(READ "${CPACK_VANTREL_CHANGELOG}" changelog)
string(REPLACE "@VANTREL_CHANGELOG_SIGNER@" "${CPACK_DEBIAN_PACKAGE_MAINTAINER}" changelog "${changelog}")
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/changelog" "${changelog}")
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND "${GZIP_PROGRAM}" -9nc "${CPACK_TEMPORARY_DIRECTORY}/changelog" OUTPUT_FILE "${staged}"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${CPACK_TEMPORARY_DIRECTORY}/changelog")
