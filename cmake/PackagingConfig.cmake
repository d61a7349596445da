# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it builds a package.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# A Debian package must name its maintainer, and the project names none of its
# own (cmake/Addresses.cmake).
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
    message(FATAL_ERROR "A Debian package needs a maintainer: configure with "
                        "-DVANTREL_MAINTAINER=\"Your Name <your mail address>\" (or give cpack "
                        "-D CPACK_DEBIAN_PACKAGE_MAINTAINER=...)")
endif()

# cpack dates every file of the package SOURCE_DATE_EPOCH when it is set, and
# with the clock's time when not. The README's recipe sets it to the last
# commit's time; without it the package is dated as the newest release in the
# changelog, so that it is the same whenever it is built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    file(STRINGS "${CPACK_VANTREL_CHANGELOG}" signed LIMIT_COUNT 1
         REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+$")
    if(NOT signed MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "No release date in ${CPACK_VANTREL_CHANGELOG}")
    endif()
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months "${CMAKE_MATCH_2}" m)
    math(EXPR m "${m} + 1")
    set(d ${CMAKE_MATCH_1})
    set(y ${CMAKE_MATCH_3})
    # Days since 1970-01-01 of a date of the Gregorian calendar (H. Hinnant's days_from_civil).
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        math(EXPR shifted "${m} + 9")
    else()
        math(EXPR shifted "${m} - 3")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR doy "(153 * ${shifted} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    math(EXPR epoch "(${era} * 146097 + ${doe} - 719468) * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - (${offset})")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
