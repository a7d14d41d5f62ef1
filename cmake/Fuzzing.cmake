# With BK_FUZZ the whole tree is built for fuzzing: every library gets the
# coverage instrumentation libFuzzer steers by (-fsanitize=fuzzer-no-link) and
# the sanitizers that check it, so a harness explores and checks our code, not
# only its own file. The harnesses add libFuzzer's main at link time
# (bk_fuzzer in Helpers.cmake).
if(BK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "BK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
