# The Debian package: `cmake --build <build> --target package` (or `cpack` in
# the build folder) makes <build>/brimkettle_<version>_amd64.deb from the
# files of the "deb" layout of cmake/Install.cmake, under /usr. The binary is
# stripped on the way in and the library dependencies are read from it with
# dpkg-shlibdeps, so they follow whatever the build linked. The package is a
# native one (no Debian revision): the version is the game's own, BK_VERSION.

set(BK_MAINTAINER "The Brimkettle developers <games@brimkettle.org>" CACHE STRING
    "Maintainer of the Debian package, name and address")

# No licence has been stated for the project's own code, pictures and sounds
# yet; the copyright file says so rather than inventing one.
set(BK_LICENSE "unstated")
set(BK_LICENSE_TEXT " The authors have not yet stated a licence for the game's own code,\n pictures, sounds and texts. Until they do, all rights are reserved.")

# Each font under res/fonts/<name>/ has its licence beside it as OFL.txt:
# the copyright lines heading that file make the font's stanza of the
# copyright file, and the licence's text, from "This Font Software is
# licensed" on, goes in once, whole, indented as that format wants it (an
# empty line becomes " .").
file(GLOB bk_font_licences CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/fonts/*/OFL.txt)
list(SORT bk_font_licences)
set(BK_FONT_STANZAS "")
set(BK_OFL_TEXT "")
foreach(licence IN LISTS bk_font_licences)
    file(READ ${licence} text)
    string(REPLACE "\r" "" text "${text}")
    string(FIND "${text}" "This Font Software is licensed" at)
    if(at LESS 0)
        message(FATAL_ERROR "${licence} does not read as the SIL Open Font License")
    endif()
    string(SUBSTRING "${text}" 0 ${at} notice)
    string(STRIP "${notice}" notice)
    string(REGEX REPLACE "(^|\n)Copyright \\([cC]\\) *" "\\1" notice "${notice}")
    string(REGEX REPLACE "\n+" "\n " notice "${notice}")
    get_filename_component(folder ${licence} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    string(APPEND BK_FONT_STANZAS "Files: res/fonts/${folder}/*\nCopyright: ${notice}\nLicense: OFL-1.1\n\n")
    if(BK_OFL_TEXT STREQUAL "")
        string(SUBSTRING "${text}" ${at} -1 BK_OFL_TEXT)
        string(REGEX REPLACE "[ \t]+\n" "\n" BK_OFL_TEXT "${BK_OFL_TEXT}")
        string(STRIP "${BK_OFL_TEXT}" BK_OFL_TEXT)
        string(REPLACE "\n" "\n " BK_OFL_TEXT " ${BK_OFL_TEXT}")
        # Each " " line, a blank one, becomes " ." (twice over for blank lines in a row).
        foreach(pass 1 2)
            string(REPLACE "\n \n" "\n .\n" BK_OFL_TEXT "${BK_OFL_TEXT}")
        endforeach()
    endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${BK_PACKAGING_OUT}/copyright @ONLY)

install(FILES ${BK_PACKAGING_OUT}/copyright ${BK_PACKAGING_OUT}/changelog.gz
    DESTINATION share/doc/brimkettle COMPONENT deb EXCLUDE_FROM_ALL)
# The folders the install makes on the way are made with the packer's umask
# (under 077 the package would hide the game's data from every other user),
# so each folder of the Debian layout, and each one above it up to the
# prefix, is set to 0755 once everything is in. Files get their modes from
# install() and are left alone.
install(CODE [[
    set(bk_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(bk_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    foreach(bk_folder games share/games/brimkettle share/applications share/icons/hicolor share/man/man6
                      share/metainfo share/doc/brimkettle)
        if(IS_DIRECTORY "${bk_root}/${bk_folder}")
            file(CHMOD_RECURSE "${bk_root}/${bk_folder}" DIRECTORY_PERMISSIONS ${bk_mode})
        endif()
        while(NOT bk_folder STREQUAL "")
            file(CHMOD "${bk_root}/${bk_folder}" DIRECTORY_PERMISSIONS ${bk_mode})
            get_filename_component(bk_folder "${bk_folder}" DIRECTORY)
        endwhile()
    endforeach()
    file(CHMOD "${bk_root}" DIRECTORY_PERMISSIONS ${bk_mode})
]] COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimkettle)
set(CPACK_PACKAGE_VERSION ${BK_VERSION})
set(CPACK_PACKAGE_CONTACT "${BK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the Debian layout goes into the package, without splitting it by component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Brimkettle;deb;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The summary is the synopsis line; CPack indents the long description below it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hand out sweets to children in costumes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "An old grandparent at the front door hands sweets to children in Halloween
costumes: a witch, a mummy, a werewolf. Children arrive in waves at four
places at the door, each wanting a list of sweets. Sweets are made on the row
of stacks at the top of the screen; drag a ready sweet onto a child who wants
it, and serve every wave before the level's countdown runs out.
.
A small casual game for the X desktop, drawn with OpenGL, in English and
German.")
# The control files get Debian's modes too (the data's folders are set by the
# install step above, its files by install()).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
