add_compile_options(-Wall -Wextra)
# The test trees (./run-tests) stop at the first warning, so a new one is mended
# where it appears; a player's own build (./run) only prints them.
option(BK_WERROR "Treat compiler warnings as errors" OFF)
if(BK_WERROR)
    add_compile_options(-Werror)
endif()
