# bk_library(NAME folder-name SOURCES ... DEPS ...)
# One static library per subsystem folder. Headers are included relative to
# src/, as "base/TData.h".
function(bk_library name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# bk_test(NAME SOURCES ... DEPS ... [LABELS ...] [DISPLAY] [AUDIO] [TIMEOUT s])
# A GoogleTest executable registered with CTest. DISPLAY and AUDIO mark suites
# that need an X server or a sound server; they are labelled so they can be
# selected or skipped as a group, and each such suite runs under
# scripts/test-servers, which starts an Xvfb and a PulseAudio null sink of its
# own in the suite's scratch folder, so suites run side by side without seeing
# each other's windows, pointer or sound. Tests run in their own scratch folder
# under the build tree, with BK_SOURCE_DIR pointing at the project for fixtures.
function(bk_test name)
    cmake_parse_arguments(A "DISPLAY;AUDIO" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    bk_test_framework_pch(${name})
    set(work ${CMAKE_BINARY_DIR}/testwork/${name})
    file(MAKE_DIRECTORY ${work})
    if(A_DISPLAY OR A_AUDIO)
        add_test(NAME ${name}
                 COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/test-servers run ${work}/servers -- $<TARGET_FILE:${name}>
                 WORKING_DIRECTORY ${work})
    else()
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
    endif()
    set(labels ${A_LABELS})
    if(A_DISPLAY)
        list(APPEND labels display)
    endif()
    if(A_AUDIO)
        list(APPEND labels audio)
    endif()
    if(NOT labels)
        set(labels unit)
    endif()
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS "${labels}"
        TIMEOUT ${A_TIMEOUT}
        # The game picks its language from the locale: the suites expect English
        # whatever the machine running them speaks.
        ENVIRONMENT "BK_SOURCE_DIR=${CMAKE_SOURCE_DIR};BK_BINARY_DIR=${CMAKE_BINARY_DIR};LC_ALL=C")
endfunction()

# Every suite includes the test framework's large header: it is compiled once,
# in a small library of its own, and every suite reuses that precompiled header.
# The compiler takes a precompiled header only where the macros it looks at are
# defined alike: the sound library's flags bring _REENTRANT (which the C
# library's headers test) to some suites, so every suite and the header get it.
function(bk_test_framework_pch name)
    if(NOT TARGET bk_test_pch)
        file(WRITE ${CMAKE_BINARY_DIR}/bk_test_pch.cpp "// the precompiled test framework header\n")
        add_library(bk_test_pch STATIC ${CMAKE_BINARY_DIR}/bk_test_pch.cpp)
        target_link_libraries(bk_test_pch PRIVATE GTest::gtest)
        target_compile_definitions(bk_test_pch PRIVATE _REENTRANT)
        target_precompile_headers(bk_test_pch PRIVATE <gtest/gtest.h>)
    endif()
    target_compile_definitions(${name} PRIVATE _REENTRANT)
    target_precompile_headers(${name} REUSE_FROM bk_test_pch)
endfunction()

# bk_fuzzer(NAME SOURCES ... DEPS ...): a libFuzzer target (clang, BK_FUZZ=ON).
# The libraries it links are instrumented too (cmake/Fuzzing.cmake).
# scripts/run-fuzzers runs every executable named fuzz_* for a bounded time,
# with fuzz/<name>/corpus as its seed corpus when that folder exists.
function(bk_fuzzer name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/fuzz)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    set_property(GLOBAL APPEND PROPERTY BK_FUZZERS ${name})
endfunction()

# bk_add_program_folders(): adds every folder beside the calling
# CMakeLists.txt that has a CMakeLists.txt of its own, in name order. bench/,
# tools/ and fuzz/ keep each program in a folder of its own this way.
function(bk_add_program_folders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
