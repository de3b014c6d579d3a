# Shared build conventions: warnings, precompiled headers and the helpers that every module,
# feature, tool and test uses, so a new folder needs only a few lines of CMake.

add_library(plumora_warnings INTERFACE)
target_compile_options(plumora_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Winvalid-pch)
if(PLUMORA_WARNINGS_AS_ERRORS)
    target_compile_options(plumora_warnings INTERFACE -Werror)
endif()

# Precompiled headers: one for all libraries and one for all tests, each compiled once and reused
# by every target (REUSE_FROM), instead of one per target. Loading a precompiled header costs
# every file in proportion to its size, so only headers nearly every file includes anyway belong
# here: nlohmann/json (a quarter of the files) would cost the other three quarters more than it
# saves. GCC silently ignores a header precompiled with different flags, so every user must share
# the flags (the warnings, the standard, Qt Core's definitions, -fPIC for libraries and -fPIE for
# programs); -Winvalid-pch reports a fallback, an error in CI.
set(PLUMORA_PCH_HEADERS
    <algorithm> <chrono> <functional> <map> <memory> <optional> <string> <utility> <variant> <vector>
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QPointer> <QtCore/QVariant>)
set(PLUMORA_TEST_PCH_HEADERS ${PLUMORA_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# The precompiled header's owner targets: tiny libraries that exist to compile it once.
set(PLUMORA_PCH_DIR ${PROJECT_BINARY_DIR}/pch)
file(CONFIGURE OUTPUT ${PLUMORA_PCH_DIR}/plumora_pch.cpp CONTENT "// Owner of the shared precompiled header.\n")
add_library(plumora_pch STATIC ${PLUMORA_PCH_DIR}/plumora_pch.cpp)
target_link_libraries(plumora_pch PRIVATE Qt6::Core plumora_warnings)
target_precompile_headers(plumora_pch PRIVATE ${PLUMORA_PCH_HEADERS})
set_target_properties(plumora_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)

# The test programs' own flags, after the build type's: the checked presets compile the test
# code unoptimised, as half the build is test code whose speed nobody measures, while the
# libraries they test keep the build type's optimisation.
set(PLUMORA_TEST_CXX_FLAGS "" CACHE STRING "Compiler flags of the test programs' own sources")

# The tests' header is owned by an executable: GCC rejects a header precompiled for a library
# (-fPIC) in a program (-fPIE).
if(PLUMORA_BUILD_TESTS)
    file(CONFIGURE OUTPUT ${PLUMORA_PCH_DIR}/plumora_test_pch.cpp
        CONTENT "// Owner of the tests' shared precompiled header.\nint main() { return 0; }\n")
    add_executable(plumora_test_pch ${PLUMORA_PCH_DIR}/plumora_test_pch.cpp)
    target_link_libraries(plumora_test_pch PRIVATE Qt6::Core GTest::gmock plumora_warnings)
    target_compile_options(plumora_test_pch PRIVATE ${PLUMORA_TEST_CXX_FLAGS})
    target_precompile_headers(plumora_test_pch PRIVATE ${PLUMORA_TEST_PCH_HEADERS})
    set_target_properties(plumora_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endif()

# plumora_use_pch(<target>): the target reuses the modules' precompiled header.
function(plumora_use_pch target)
    target_link_libraries(${target} PRIVATE plumora_warnings)
    target_precompile_headers(${target} REUSE_FROM plumora_pch)
endfunction()

# plumora_compile_mocs_in_unity(<target> [UNITY_GROUP group]): AUTOMOC compiles a target's moc
# output as one more file, mocs_compilation.cpp, that includes every moc_*.cpp and so parses the
# target's headers once again. In a unity build that file is included in one of the target's
# batches instead (the last one, or the given group), where those headers are parsed already.
# AUTOMOC still decides what to moc; only where its output is compiled changes.
function(plumora_compile_mocs_in_unity target)
    cmake_parse_arguments(ARG "" "UNITY_GROUP" "" ${ARGN})
    if(NOT CMAKE_UNITY_BUILD)
        return()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(mocs ${binary_dir}/${target}_autogen/mocs_compilation.cpp)
    set(wrapper ${binary_dir}/${target}_autogen_mocs.cpp)
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "// The target's moc output, compiled in a unity batch.\n#include \"${mocs}\"\n")
    set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${wrapper})
    set_source_files_properties(${wrapper} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    if(ARG_UNITY_GROUP)
        set_source_files_properties(${wrapper} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${ARG_UNITY_GROUP})
    endif()
endfunction()

# plumora_add_module(<name> [DEPENDS targets...] [PRIVATE_DEPENDS targets...] [EXCLUDE regexes...])
# A static library of every .cpp/.h under the calling folder. Headers are included by the
# path below sources/: #include "PlumoraAppSupport/Clock.h". DEPENDS names every module and
# library the code includes (tools/check-module-boundaries.sh compares them with the includes
# and with the layer table in docs/architecture.md).
function(plumora_add_module name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${name} STATIC ${sources})
    # CMake's moc step runs again only when a file it read last time changes, so a header added to
    # a tree built before would go unread (its QML types unregistered) unless a unity batch
    # happened to change with it. When the folder's files change, its stamp goes: the next build
    # reads them all again.
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
    set(listed "")
    if(EXISTS ${listing})
        file(READ ${listing} listed)
    endif()
    if(NOT listed STREQUAL "${sources}")
        file(WRITE ${listing} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/sources)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    plumora_use_pch(${name})
    plumora_compile_mocs_in_unity(${name})
endfunction()

# Every feature's QML plugin, imported by programs that load views (see plumora_add_feature).
# An object library, so the generated import file is compiled once and always linked in.
add_library(PlumoraQmlFeatures OBJECT)
target_link_libraries(PlumoraQmlFeatures PUBLIC Qt6::Qml)
set_target_properties(PlumoraQmlFeatures PROPERTIES AUTOMOC OFF AUTOUIC OFF)
set_property(GLOBAL PROPERTY PLUMORA_QML_FEATURE_PLUGINS "")

# plumora_add_feature(NAME <Feature> [QML_FILES files...] [RESOURCES files...]
#                     [DEPENDS targets...] [PRIVATE_DEPENDS targets...] [EXCLUDE regexes...]
#                     [QML_DEPENDS modules...])
# A feature folder under sources/PlumoraApp: one static library, PlumoraApp<Feature>, that is
# also the backing target of the static QML module Plumora.<Feature>. NAME mirrors the folder,
# with dots for nested folders (Social.Community for PlumoraApp/Social/Community). C++ types
# marked QML_ELEMENT in the library's headers are registered in the module; .qml files are
# compiled in and load from qrc:/qt/qml/Plumora/<Feature>/<View>.qml. The module's plugin is
# recorded, so a program that links PlumoraQmlFeatures imports every feature: no hand-written
# Q_IMPORT_QML_PLUGIN lines anywhere. QML_DEPENDS names the QML modules (Plumora.DesignSystem,
# QtMultimedia) whose types the module's C++ properties hand out, so that the tooling resolves them.
function(plumora_add_feature)
    cmake_parse_arguments(ARG "" "NAME" "QML_FILES;RESOURCES;DEPENDS;PRIVATE_DEPENDS;EXCLUDE;QML_DEPENDS" ${ARGN})
    if(NOT ARG_NAME)
        message(FATAL_ERROR "plumora_add_feature needs NAME")
    endif()
    string(REPLACE "." "/" folder "${ARG_NAME}")
    if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/sources/PlumoraApp/${folder}")
        message(FATAL_ERROR "plumora_add_feature(NAME ${ARG_NAME}) belongs in sources/PlumoraApp/${folder}")
    endif()
    string(REPLACE "." "" target_suffix "${ARG_NAME}")
    string(REPLACE "." "_" class_stem "${ARG_NAME}")
    set(target PlumoraApp${target_suffix})
    set(plugin_class Plumora_${class_stem}Plugin)

    plumora_add_module(${target}
        DEPENDS Qt6::Qml ${ARG_DEPENDS}
        PRIVATE_DEPENDS ${ARG_PRIVATE_DEPENDS}
        EXCLUDE ${ARG_EXCLUDE})
    # Build-tree output mirrors the URI under build/qml/, where qmllint and the tests look.
    qt_add_qml_module(${target}
        URI Plumora.${ARG_NAME}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/Plumora/${folder}
        CLASS_NAME ${plugin_class}
        # The value types (color, font, size) C++ properties hand to QML come from QtQuick; without
        # it the tooling cannot resolve them.
        DEPENDENCIES QtQuick ${ARG_QML_DEPENDS}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES})
    # Read by qmllint only (see PlumoraQmlLint.cmake).
    set_property(TARGET ${target} APPEND PROPERTY QT_QML_IMPORT_PATH ${PLUMORA_QMLLINT_IMPORTS})
    # The generated registration and plugin sources use the same precompiled header.
    plumora_use_pch(${target}plugin)

    target_link_libraries(PlumoraQmlFeatures PUBLIC ${target} ${target}plugin)
    set_property(GLOBAL APPEND PROPERTY PLUMORA_QML_FEATURE_PLUGINS ${plugin_class})
endfunction()

# Writes the one file that imports every recorded feature plugin. Called once, after every
# feature folder has been added; the file changes only when the set of features does.
function(plumora_write_qml_feature_imports)
    get_property(plugins GLOBAL PROPERTY PLUMORA_QML_FEATURE_PLUGINS)
    set(content "// Generated by plumora_write_qml_feature_imports(): one line per feature module.\n")
    string(APPEND content "#include <QtQml/QQmlExtensionPlugin>\n\n")
    foreach(plugin IN LISTS plugins)
        string(APPEND content "Q_IMPORT_QML_PLUGIN(${plugin})\n")
    endforeach()
    set(file ${PROJECT_BINARY_DIR}/generated/PlumoraQmlFeatureImports.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    target_sources(PlumoraQmlFeatures PRIVATE ${file})
endfunction()

# plumora_add_test(<program> SOURCES files... [LIBS targets...] [LABELS unit|view|integration]
#                  [TIMEOUT seconds] [SHARDS count | EACH_TEST] [ENVIRONMENT NAME=value...]
#                  [HUB_BATCH_SIZE files] [COMPOSITION])
# A GoogleTest program run by CTest; its main sets up the offscreen Qt environment. A test that
# loads feature views links PlumoraQmlFeatures. Test programs are few and large, about one per
# subsystem: a call with the name of an existing program (from a subfolder of the subsystem's
# test folder) adds its sources, libraries, labels and environment to that program. A program's
# sources are compiled in unity batches of PLUMORA_TEST_UNITY_BATCH_SIZE files in the order the
# calls list them, a batch running on into the next call's files: every batch pays for the
# headers it includes, so few full batches cost much less than many part-filled ones (and
# file-local names must not clash across the program's folders). HUB_BATCH_SIZE, given where the
# program is first declared, puts the files of its calls that link the hub (PlumoraAppAppModel),
# which include most of the program's headers (about 1 GB of compiler memory for one file), into
# batches of their own of that many files: the other batches then do not pay for those headers,
# and no batch of them grows too large. SHARDS, given where the program is first
# declared, runs it as that many CTest entries, each a share of the tests (GoogleTest's
# sharding), so one large program still runs in parallel. EACH_TEST, given there
# instead, makes one CTest entry per test, listed by the program itself when CTest starts (long
# tests that each own their resources, such as the user journeys); TIMEOUT then bounds each test.
# COMPOSITION marks a call whose tests build the production composition (the hub and the parts
# it holds): such files of a program share one batch of their own, whatever its size, since a
# batch that includes the hub pays for most of the program's headers, however few files it has.
include(GoogleTest)
# A clean build pays for every batch's headers, an edit for its whole batch: the CI build, always
# clean, takes batches twice this size.
set(PLUMORA_TEST_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch of a test program")
function(plumora_add_test name)
    cmake_parse_arguments(ARG "EACH_TEST;COMPOSITION" "TIMEOUT;SHARDS;HUB_BATCH_SIZE"
        "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    if(NOT TARGET ${name})
        add_executable(${name})
        target_link_libraries(${name} PRIVATE PlumoraTestSupport plumora_warnings)
        target_compile_options(${name} PRIVATE ${PLUMORA_TEST_CXX_FLAGS})
        target_precompile_headers(${name} REUSE_FROM plumora_test_pch)
        set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP
            PLUMORA_TEST_SHARDS 1 PLUMORA_TEST_TIMEOUT 120 PLUMORA_TEST_BATCHES 0
            PLUMORA_TEST_BATCH_FILLED 0 PLUMORA_TEST_EACH ${ARG_EACH_TEST}
            PLUMORA_TEST_HUB_BATCH_SIZE "${ARG_HUB_BATCH_SIZE}"
            PLUMORA_TEST_HUB_BATCHES 0 PLUMORA_TEST_HUB_BATCH_FILLED 0)
        if(ARG_SHARDS AND ARG_EACH_TEST)
            message(FATAL_ERROR "plumora_add_test(${name}): SHARDS or EACH_TEST, not both")
        endif()
        if(ARG_SHARDS)
            set_target_properties(${name} PROPERTIES PLUMORA_TEST_SHARDS ${ARG_SHARDS})
        endif()
        # The CTest entries are made once every subfolder has added its part (a deferred call's
        # arguments are read when it runs, hence the name written into the code).
        cmake_language(EVAL CODE "cmake_language(DEFER CALL plumora_register_test_program [[${name}]])")
    elseif(ARG_SHARDS OR ARG_EACH_TEST OR ARG_HUB_BATCH_SIZE)
        message(FATAL_ERROR "plumora_add_test(${name}): SHARDS, EACH_TEST and HUB_BATCH_SIZE belong where the "
                            "program is first declared")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    if(NOT ARG_LABELS AND ARG_SOURCES)
        set(ARG_LABELS unit)
    endif()
    set_property(TARGET ${name} APPEND PROPERTY PLUMORA_TEST_LABELS ${ARG_LABELS})
    set_property(TARGET ${name} APPEND PROPERTY PLUMORA_TEST_ENVIRONMENT ${ARG_ENVIRONMENT})
    get_target_property(timeout ${name} PLUMORA_TEST_TIMEOUT)
    if(ARG_TIMEOUT AND ARG_TIMEOUT GREATER timeout)
        set_target_properties(${name} PROPERTIES PLUMORA_TEST_TIMEOUT ${ARG_TIMEOUT})
    endif()

    # A file that several parts list (a shared fixture) is compiled once.
    get_target_property(known ${name} PLUMORA_TEST_SOURCES)
    set(batch_files "")
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source "${source}" ABSOLUTE)
        if(known AND source IN_LIST known)
            continue()
        endif()
        list(APPEND known "${source}")
        target_sources(${name} PRIVATE "${source}")
        if(source MATCHES "\\.cpp$")
            list(APPEND batch_files "${source}")
        endif()
    endforeach()
    set_target_properties(${name} PROPERTIES PLUMORA_TEST_SOURCES "${known}")

    if(ARG_COMPOSITION)
        foreach(source IN LISTS batch_files)
            set_source_files_properties(${source} TARGET_DIRECTORY ${name}
                PROPERTIES UNITY_GROUP ${name}_composition)
        endforeach()
        return()
    endif()
    # The open batch (number PLUMORA_TEST_BATCHES, holding PLUMORA_TEST_BATCH_FILLED files) takes
    # files until it is full; the hub batches, where the program has them, likewise.
    set(stream "")
    set(size ${PLUMORA_TEST_UNITY_BATCH_SIZE})
    get_target_property(hub_size ${name} PLUMORA_TEST_HUB_BATCH_SIZE)
    if(hub_size AND "PlumoraAppAppModel" IN_LIST ARG_LIBS)
        set(stream _HUB)
        set(size ${hub_size})
    endif()
    get_target_property(batch ${name} PLUMORA_TEST${stream}_BATCHES)
    get_target_property(filled ${name} PLUMORA_TEST${stream}_BATCH_FILLED)
    string(TOLOWER "${stream}" group)
    foreach(source IN LISTS batch_files)
        if(filled EQUAL size)
            math(EXPR batch "${batch} + 1")
            set(filled 0)
        endif()
        set_source_files_properties(${source} TARGET_DIRECTORY ${name}
            PROPERTIES UNITY_GROUP ${name}${group}_${batch})
        math(EXPR filled "${filled} + 1")
    endforeach()
    set_target_properties(${name} PROPERTIES PLUMORA_TEST${stream}_BATCHES ${batch}
        PLUMORA_TEST${stream}_BATCH_FILLED ${filled})
endfunction()

# The CTest entries of one test program (see plumora_add_test).
function(plumora_register_test_program name)
    get_target_property(shards ${name} PLUMORA_TEST_SHARDS)
    get_target_property(timeout ${name} PLUMORA_TEST_TIMEOUT)
    get_target_property(labels ${name} PLUMORA_TEST_LABELS)
    get_target_property(environment ${name} PLUMORA_TEST_ENVIRONMENT)
    list(REMOVE_DUPLICATES labels)
    if(NOT environment)
        set(environment "")
    endif()
    # The moc output joins the open batch, or the composition batch where no other batch has files.
    get_target_property(batch ${name} PLUMORA_TEST_BATCHES)
    get_target_property(filled ${name} PLUMORA_TEST_BATCH_FILLED)
    set(moc_batch ${name}_${batch})
    if(batch EQUAL 0 AND filled EQUAL 0)
        set(moc_batch ${name}_composition)
    endif()
    plumora_compile_mocs_in_unity(${name} UNITY_GROUP ${moc_batch})
    get_target_property(each ${name} PLUMORA_TEST_EACH)
    if(each)
        # <program>.<suite>.<test>, so `ctest -R <program>` still picks the program's tests. The
        # discovered entries can carry one value per property only, so no environment: the test
        # helpers fall back to the source and build folders the program was built from.
        if(environment)
            message(FATAL_ERROR "plumora_add_test(${name}): an EACH_TEST program takes no ENVIRONMENT")
        endif()
        gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
            PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
        return()
    endif()
    list(APPEND environment "PLUMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "PLUMORA_BUILD_DIR=${PROJECT_BINARY_DIR}")
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
        # One program runs as itself; a sharded one as <program>.<share>.
        set(test ${name})
        set(share_environment ${environment})
        if(shards GREATER 1)
            set(test ${name}.${shard})
            list(APPEND share_environment "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${shard}")
        endif()
        add_test(NAME ${test} COMMAND ${name})
        set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
            ENVIRONMENT "${share_environment}")
    endforeach()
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
