# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes vantrel_<version>_<arch>.deb,
# which `apt install ./vantrel_*.deb` installs with everything it needs.
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantrel lives in the system tray and opens any of 80 favourite folders, kept in\n10 named groups of 8, with one click from its window or its tray menu.")
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
# The maintainer and the homepage are the publisher's (cmake/Addresses.cmake):
# no Homepage field without one, and no package without a maintainer.
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VANTREL_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries and the C library come from the binary's own links; the
# fonts are loaded by name and the desktop's opener (xdg-open) is started for
# every folder, so they are named here: without xdg-utils no preset opens at all.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, xdg-utils")
# Before the package is built: the C library's version is set for dpkg-shlibdeps
# from what the staged binary asks for (packed relocations need 2.36, which no
# symbol shows), the compiler's notes are taken out of the binary, as Debian's
# own packages have them taken out (dh_strip), and the release history is
# signed by the package's maintainer.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackagingLibc.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/PackagingStrip.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/PackagingChangelog.cmake")
set(CPACK_VANTREL_CHANGELOG "${PROJECT_SOURCE_DIR}/src/resources/debian/changelog")
# Recommended, so apt installs them unless told not to: Qt's own German and
# French texts (the buttons of a message box) beside the program's, and Qt's
# Wayland plugin. Without the plugin Qt runs the program through Xwayland,
# where it works as on X11; on an X11 desktop the plugin would only bring 21
# packages (29 MiB, Qt Quick among them) that are never loaded.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
# Refuses to build a package without a maintainer, saying how to give one, and
# dates it as the newest release unless SOURCE_DATE_EPOCH says otherwise.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingConfig.cmake")

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")
include(CPack)
