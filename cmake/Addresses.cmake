# SPDX-License-Identifier: GPL-3.0-or-later
# The project's addresses, the one place they are set: by whoever publishes a
# build (cmake -DVANTREL_HOMEPAGE=https://... -DVANTREL_MAINTAINER="Name <mail>").
# Each is empty until then, and whatever would name it leaves it out: no
# Homepage in the package, no web page or picture in the software centre, no
# link in the about box. The Debian package cannot go without a maintainer, so
# cpack refuses to build one until VANTREL_MAINTAINER is set.
set(VANTREL_HOMEPAGE "" CACHE STRING
    "The project's web page (https://...): the package's Homepage, the software centre's link, the about box's link")
set(VANTREL_SCREENSHOT "" CACHE STRING
    "Address (https://...) of a picture of the main window, shown by software centres")
set(VANTREL_MAINTAINER "" CACHE STRING
    "Who publishes the package, as \"Name <mail address>\": the package's Maintainer and the changelog's signer")

foreach(address IN ITEMS VANTREL_HOMEPAGE VANTREL_SCREENSHOT)
    if(${address} AND NOT ${address} MATCHES "^https://[^ /]+/[^ ]*$")
        message(FATAL_ERROR "${address} must be an https:// address, not \"${${address}}\"")
    endif()
endforeach()
if(VANTREL_MAINTAINER AND NOT VANTREL_MAINTAINER MATCHES "^[^<>]+ <[^@<> ]+@[^@<> ]+>$")
    message(FATAL_ERROR "VANTREL_MAINTAINER must read \"Name <mail address>\", not \"${VANTREL_MAINTAINER}\"")
endif()
