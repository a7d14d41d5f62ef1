# `cmake --install <build> --prefix P` lays the game out as a desktop program:
# P/bin/brimkettle, the read-only data under P/share/brimkettle (the program
# finds it from its own location, see platform/os/OsGameFolder.h), the desktop
# entry and the icons in their freedesktop places. Nothing the game writes at
# run time is installed: that goes to the user's game folder.
# The folders are fixed: the program looks for ../share/brimkettle beside its bin/.
install(TARGETS brimkettle RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res DESTINATION share/brimkettle)
install(FILES ${CMAKE_SOURCE_DIR}/config/gui.xml ${CMAKE_SOURCE_DIR}/config/hud.xml
    DESTINATION share/brimkettle/config)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brimkettle.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/res/icons/brimkettle_${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME brimkettle.png)
endforeach()
