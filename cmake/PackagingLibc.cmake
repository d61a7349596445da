# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files, just before the Debian generator asks
# dpkg-shlibdeps for the libraries' packages. dpkg-shlibdeps takes the C
# library's version from the symbols the binary imports, but packed relative
# relocations need glibc 2.36 through a symbol-less version (GLIBC_ABI_DT_RELR)
# that it never sees. Naming the C library in the package's own shlibs.local,
# at the highest version the binary asks for, gives one libc6 entry in Depends
# that is right, instead of the symbols' one plus a second one of ours.
set(binary "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/vantrel")
if(NOT EXISTS "${binary}")
    message(FATAL_ERROR "PackagingLibc: no staged program at ${binary}")
endif()
find_program(OBJDUMP_PROGRAM objdump REQUIRED)
execute_process(COMMAND "${OBJDUMP_PROGRAM}" -p "${binary}" OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
set(needed 0)
string(REGEX MATCHALL "GLIBC_(2\\.[0-9]+(\\.[0-9]+)?|ABI_DT_RELR)" versions "${dynamic}")
foreach(version IN LISTS versions)
    if(version STREQUAL "GLIBC_ABI_DT_RELR")
        set(version 2.36)
    else()
        string(REPLACE "GLIBC_" "" version "${version}")
    endif()
    if(version VERSION_GREATER needed)
        set(needed "${version}")
    endif()
endforeach()
if(needed)
    # Every library of the C library's package the binary may need (libm for
    # the maths of colour contrast, say), so that none adds a libc6 of its own.
    set(entries "")
    foreach(library "libc 6" "libm 6" "libdl 2" "libpthread 0" "librt 1")
        string(APPEND entries "${library} libc6 (>= ${needed})\n")
    endforeach()
    file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local" "${entries}")
endif()
