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
# that need the X server or the sound server the test script starts; they are
# labelled so they can be selected or skipped as a group. Tests run in their own
# scratch folder under the build tree, with BK_SOURCE_DIR pointing at the
# project for fixtures.
function(bk_test name)
    cmake_parse_arguments(A "DISPLAY;AUDIO" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    set(work ${CMAKE_BINARY_DIR}/testwork/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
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
    # One X server and one sound server serve every suite: windows that overlap
    # steal each other's pointer events, and a recording of the null sink hears
    # every player, so suites of each kind take turns.
    set(locks "")
    if(A_DISPLAY)
        list(APPEND locks display)
    endif()
    if(A_AUDIO)
        list(APPEND locks audio)
    endif()
    if(locks)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS "${labels}"
        TIMEOUT ${A_TIMEOUT}
        # The game picks its language from the locale: the suites expect English
        # whatever the machine running them speaks.
        ENVIRONMENT "BK_SOURCE_DIR=${CMAKE_SOURCE_DIR};BK_BINARY_DIR=${CMAKE_BINARY_DIR};LC_ALL=C")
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
