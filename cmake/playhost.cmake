# Build helpers shared by every folder: warnings, sanitizers, and the shapes of a library, a test
# and a fuzz target.

add_compile_options(-Wall -Wextra)

if(PLAYHOST_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(PLAYHOST_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PLAYHOST_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    # Coverage instrumentation everywhere; only the fuzz executables link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)

# playhost_library(NAME SOURCES... [LIBS ...]): the library of one subsystem folder.
function(playhost_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARG_LIBS)
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
endfunction()

# playhost_test(NAME SOURCES... [LIBS ...] [RESOURCE_LOCK lock]): a GoogleTest executable whose tests
# CTest lists one by one. Tests run with the test's source folder as working directory, so fixtures
# are found by relative path. Tests that share a RESOURCE_LOCK (such as the single-instance key of a
# running game) never run at the same time.
function(playhost_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_RESOURCE_LOCK)
        gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    else()
        gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()

# playhost_fuzzer(NAME SOURCE file [LIBS ...] CORPUS dir): a libFuzzer target, and a test that runs it
# once over its saved corpus. Only built with PLAYHOST_FUZZ.
function(playhost_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
    if(NOT PLAYHOST_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${ARG_CORPUS})
endfunction()
