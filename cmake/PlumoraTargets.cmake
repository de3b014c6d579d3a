# Shared build conventions: warnings, precompiled headers and the helpers that every module,
# tool and test uses, so a new folder needs only a few lines of CMake.

add_library(plumora_warnings INTERFACE)
target_compile_options(plumora_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(PLUMORA_WARNINGS_AS_ERRORS)
    target_compile_options(plumora_warnings INTERFACE -Werror)
endif()

set(PLUMORA_PCH_HEADERS
    <algorithm> <chrono> <functional> <memory> <optional> <string> <vector>
    <QtCore/QObject> <QtCore/QString> <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QPointer>
    <nlohmann/json.hpp>)

# plumora_add_module(<name> [DEPENDS targets...] [PRIVATE_DEPENDS targets...])
# A static library of every .cpp/.h under the calling folder. Headers are included by the
# path below sources/: #include "PlumoraAppSupport/Clock.h".
function(plumora_add_module name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/sources)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS} plumora_warnings)
    target_precompile_headers(${name} PRIVATE ${PLUMORA_PCH_HEADERS})
endfunction()

# plumora_add_test(<name> SOURCES files... [LIBS targets...] [LABELS unit|view|integration]
#                  [TIMEOUT seconds])
# A GoogleTest executable run by CTest; its main sets up the offscreen Qt environment.
function(plumora_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} PlumoraTestSupport plumora_warnings)
    target_precompile_headers(${name} PRIVATE ${PLUMORA_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "PLUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};PLUMORA_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# Every immediate subfolder with a CMakeLists.txt is part of the build, so parallel work on
# different modules never edits a shared list.
function(plumora_add_subfolders)
    file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
