# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries in layers, lowest first: a library may link only libraries of a
# lower layer, so every arrow of the dependency graph points down. Configuring
# fails on a link that points sideways or up (docs/architecture.md).
set(VANTREL_LAYERS
    "vantrel_system"
    "vantrel_filesystem vantrel_look vantrel_i18n vantrel_sessionbus vantrel_appsupport"
    "vantrel_settings vantrel_desktop vantrel_widgets"
    "vantrel_editors vantrel_tray vantrel_quickopen"
    "vantrel_help vantrel_search"
    "vantrel_mainwindow"
    "vantrel")

function(vantrel_check_layers)
    set(level 0)
    set(all)
    foreach(layer IN LISTS VANTREL_LAYERS)
        string(REPLACE " " ";" members "${layer}")
        foreach(target IN LISTS members)
            set(layer_of_${target} ${level})
            list(APPEND all ${target})
        endforeach()
        math(EXPR level "${level} + 1")
    endforeach()
    foreach(target IN LISTS all)
        if(NOT TARGET ${target})
            message(FATAL_ERROR "Layers: ${target} is in VANTREL_LAYERS, but there is no such target")
        endif()
        get_target_property(links ${target} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(DEFINED layer_of_${link} AND NOT layer_of_${link} LESS layer_of_${target})
                message(FATAL_ERROR "Layers: ${target} links ${link}, which is not in a lower layer")
            endif()
        endforeach()
    endforeach()
endfunction()
