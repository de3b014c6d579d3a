# plumora_add_fuzz_target(<name> ENTRY <file> SEEDS <folder>
#                         [LIBS targets...] [REPLAY_LIBS targets...] [FUZZER_SOURCES files...])
# A fuzz target whose ENTRY file defines it with PLUMORA_FUZZ_TARGET(<name>)
# (tests/FuzzReplay/FuzzTarget.h). Every build replays the SEEDS folder through the entry in the
# one program plumora_fuzz_replay (CTest FuzzSeedReplay.<name>), linked with LIBS and
# REPLAY_LIBS. With PLUMORA_BUILD_FUZZERS (the asan preset, clang) bin/<name> is also the
# libFuzzer program, linked with LIBS and compiled with FUZZER_SOURCES, which are code under test
# compiled again with coverage instead of its uninstrumented library. Without a -max_len of
# its own a fuzzer grows inputs up to 256 KB (tests/FuzzReplay/FuzzInputLength.cpp).
#     bin/<name> -max_total_time=600 <working corpus> <seed folder>
function(plumora_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "ENTRY;SEEDS" "LIBS;REPLAY_LIBS;FUZZER_SOURCES" ${ARGN})
    get_filename_component(entry ${ARG_ENTRY} ABSOLUTE)
    get_filename_component(seeds ${ARG_SEEDS} ABSOLUTE)
    if(NOT TARGET plumora_fuzz_replay)
        add_executable(plumora_fuzz_replay ${PROJECT_SOURCE_DIR}/tests/FuzzReplay/FuzzSeedReplay.cpp)
        target_include_directories(plumora_fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(plumora_fuzz_replay PRIVATE Qt6::Core plumora_warnings)
        # Each entry keeps its helpers in an anonymous namespace of its own.
        set_target_properties(plumora_fuzz_replay PROPERTIES UNITY_BUILD OFF)
    endif()
    target_sources(plumora_fuzz_replay PRIVATE ${entry})
    target_link_libraries(plumora_fuzz_replay PRIVATE ${ARG_LIBS} ${ARG_REPLAY_LIBS})
    add_test(NAME FuzzSeedReplay.${name} COMMAND plumora_fuzz_replay ${name} ${seeds})
    set_tests_properties(FuzzSeedReplay.${name} PROPERTIES LABELS unit TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

    if(PLUMORA_BUILD_FUZZERS)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "PLUMORA_BUILD_FUZZERS needs clang")
        endif()
        add_executable(${name} ${entry} ${ARG_FUZZER_SOURCES} ${PROJECT_SOURCE_DIR}/tests/FuzzReplay/FuzzInputLength.cpp)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/sources)
        target_compile_definitions(${name} PRIVATE PLUMORA_LIBFUZZER)
        target_link_libraries(${name} PRIVATE Qt6::Core ${ARG_LIBS} plumora_warnings)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    endif()
endfunction()

# Coverage feedback of the fuzzers reaches into `target` only when it is instrumented; a no-op
# outside fuzz builds.
function(plumora_fuzz_instrument target)
    if(PLUMORA_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
        # clang refuses a precompiled header made without the same sanitizers.
        set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
