# SPDX-License-Identifier: GPL-3.0-or-later
# A changelog signature's date ("Sun, 3 Jan 2027") as an ISO date: sets out to
# "2027-01-03" from the day of the month, the month's English abbreviation and
# the year. Used by the manual page's date and the AppStream releases alike.
function(vantrel_changelog_date day month year out)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months "${month}" number)
    if(number LESS 0)
        message(FATAL_ERROR "ChangelogDate: \"${month}\" is no month of a changelog signature")
    endif()
    math(EXPR number "${number} + 1")
    if(number LESS 10)
        set(number "0${number}")
    endif()
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(${out} "${year}-${number}-${day}" PARENT_SCOPE)
endfunction()
