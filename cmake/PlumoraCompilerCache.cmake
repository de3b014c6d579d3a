# ccache when present. The base dir makes cache entries independent of where the tree is
# checked out, so a fresh CI clone reuses what earlier builds compiled; the sloppiness lets
# precompiled headers be cached at all.
find_program(PLUMORA_CCACHE ccache)
if(PLUMORA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        /usr/bin/env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_NOHASHDIR=true
        ${PLUMORA_CCACHE})
endif()
