# Where the game's files go when it is installed. Two layouts of the same files:
#
# - `cmake --install <build> --prefix P` (component "game"): P/bin/brimkettle
#   and the read-only data under P/share/brimkettle.
# - The Debian package (component "deb", left out of a plain cmake --install;
#   cmake/Package.cmake builds it): /usr/games/brimkettle and the data under
#   /usr/share/games/brimkettle, where Debian puts games, and the package's own
#   copyright and changelog under /usr/share/doc/brimkettle.
#
# Both carry the desktop entry, the icons, the manual page and the software
# centre's entry in their freedesktop places. The program finds its data from
# its own location (../share/brimkettle beside bin/, ../share/games/brimkettle
# beside games/; see platform/os/OsGameFolder.h), so the folder names are
# fixed. Nothing the game writes at run time is installed: that goes to the
# user's game folder.

# Reverse-DNS name of the software-centre entry, and where its web pages are.
set(BK_APP_ID org.brimkettle.brimkettle)
set(BK_HOMEPAGE "https://brimkettle.org/" CACHE STRING "The game's home page, named in the package and its metadata")
set(BK_SCREENSHOT_URL "${BK_HOMEPAGE}screenshots" CACHE STRING
    "Where the pictures of packaging/screenshots/ are published, for the software centre")

set(BK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/brimkettle.metainfo.xml.in
    ${BK_PACKAGING_OUT}/${BK_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/brimkettle.6.in ${BK_PACKAGING_OUT}/brimkettle.6 @ONLY)

# Manual pages and changelogs are installed compressed, without a name or a
# time stamp in the gzip header so that two builds give the same bytes.
find_program(BK_GZIP gzip REQUIRED)
set(BK_GZIPPED "")
foreach(pair "brimkettle.6|${BK_PACKAGING_OUT}/brimkettle.6"
             "changelog|${CMAKE_SOURCE_DIR}/packaging/changelog")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    add_custom_command(OUTPUT ${BK_PACKAGING_OUT}/${name}.gz
        COMMAND ${BK_GZIP} -9nc ${source} > ${BK_PACKAGING_OUT}/${name}.gz
        DEPENDS ${source} VERBATIM)
    list(APPEND BK_GZIPPED ${BK_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(bk_packaging_files ALL DEPENDS ${BK_GZIPPED})
# Whatever needs the game built (an install, a test that packs it) finds its
# manual page ready too.
add_dependencies(brimkettle bk_packaging_files)

# bk_install_layout(COMPONENT BINDIR DATADIR): the game's files, with the
# program in BINDIR and its data in DATADIR (both relative to the prefix).
function(bk_install_layout component bindir datadir)
    set(how COMPONENT ${component})
    if(NOT component STREQUAL "game")
        list(APPEND how EXCLUDE_FROM_ALL)
    endif()
    install(TARGETS brimkettle RUNTIME DESTINATION ${bindir} ${how})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/res DESTINATION ${datadir} ${how})
    install(FILES ${CMAKE_SOURCE_DIR}/config/gui.xml ${CMAKE_SOURCE_DIR}/config/hud.xml
        DESTINATION ${datadir}/config ${how})
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/brimkettle.desktop DESTINATION share/applications ${how})
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${CMAKE_SOURCE_DIR}/res/icons/brimkettle_${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME brimkettle.png ${how})
    endforeach()
    install(FILES ${BK_PACKAGING_OUT}/brimkettle.6.gz DESTINATION share/man/man6 ${how})
    install(FILES ${BK_PACKAGING_OUT}/${BK_APP_ID}.metainfo.xml DESTINATION share/metainfo ${how})
endfunction()

bk_install_layout(game bin share/brimkettle)
bk_install_layout(deb games share/games/brimkettle)
