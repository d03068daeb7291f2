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

# playhost_library(NAME [SOURCES...] [LIBS PUBLIC|PRIVATE|INTERFACE ...]): the library of one
# folder. LIBS takes target_link_libraries' scope keywords: PUBLIC only for what the library's own
# headers include. Without SOURCES the library is headers only (LIBS INTERFACE ...). Each library is
# recorded with its folder for the layering check (playhost_write_layers).
function(playhost_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    endif()
    if(ARG_LIBS)
        target_link_libraries(${name} ${ARG_LIBS})
    endif()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES PLAYHOST_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY PLAYHOST_LIBRARIES ${name})
endfunction()

# playhost_program(NAME SOURCES... LIBS ...): a program; its sources may include what it links.
function(playhost_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM ARG_SOURCES PREPEND ${folder}/)
    set_target_properties(${name} PROPERTIES PLAYHOST_FOLDER "${ARG_SOURCES}")
    set_property(GLOBAL APPEND PROPERTY PLAYHOST_PROGRAMS ${name})
endfunction()

# playhost_write_layers(FILE): one line per library for the layering check: the library's folder,
# then the folder of every library it links, directly or through the libraries it links; and one
# line per source file of a program, then the folders of what the program links. The link lines are
# the one statement of who may use whom; the check holds the includes to them.
function(playhost_write_layers file)
    get_property(libraries GLOBAL PROPERTY PLAYHOST_LIBRARIES)
    get_property(programs GLOBAL PROPERTY PLAYHOST_PROGRAMS)
    set(text "")
    foreach(library IN LISTS libraries programs)
        set(pending ${library})
        set(reached "")
        while(pending)
            list(POP_FRONT pending current)
            get_target_property(direct ${current} LINK_LIBRARIES)
            get_target_property(exposed ${current} INTERFACE_LINK_LIBRARIES)
            foreach(entry IN LISTS direct exposed)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" entry "${entry}")
                if(entry IN_LIST libraries AND NOT entry IN_LIST reached)
                    list(APPEND reached ${entry})
                    list(APPEND pending ${entry})
                endif()
            endforeach()
        endwhile()
        set(usedFolders "")
        foreach(used IN LISTS reached)
            get_target_property(usedFolder ${used} PLAYHOST_FOLDER)
            string(APPEND usedFolders " ${usedFolder}")
        endforeach()
        get_target_property(owners ${library} PLAYHOST_FOLDER)
        foreach(owner IN LISTS owners)
            string(APPEND text "${owner}${usedFolders}\n")
        endforeach()
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()

# playhost_test(NAME SOURCES... [LIBS ...] [RESOURCE_LOCK lock] [XVFB]): a GoogleTest executable whose
# tests CTest lists one by one. Tests run with the test's source folder as working directory, so
# fixtures are found by relative path. Tests that share a RESOURCE_LOCK (such as the single-instance
# key of a running game) never run at the same time. XVFB: tests of a desktop window, run as one
# CTest test under an X server of their own (xvfb-run), so they run whether or not there is a display.
function(playhost_test name)
    cmake_parse_arguments(ARG "XVFB" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    find_program(XVFB_RUN xvfb-run)
    if(ARG_XVFB AND XVFB_RUN)
        add_test(NAME ${name} COMMAND ${XVFB_RUN} -a $<TARGET_FILE:${name}>
            WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    elseif(ARG_RESOURCE_LOCK)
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
