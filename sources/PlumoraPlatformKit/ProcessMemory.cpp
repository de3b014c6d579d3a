#include "PlumoraPlatformKit/ProcessMemory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace plumora {

void returnFreedMemoryToSystem()
{
    // No padding kept at the top of the main heap; the other arenas are trimmed as well.
    malloc_trim(0);
}

bool environmentChoosesAllocatorArenas(const char* arenaMax, const char* tunables)
{
    return (arenaMax && *arenaMax) || (tunables && std::strstr(tunables, "glibc.malloc.arena_max="));
}

void limitAllocatorArenas()
{
    if (environmentChoosesAllocatorArenas(std::getenv("MALLOC_ARENA_MAX"), std::getenv("GLIBC_TUNABLES")))
        return;
    mallopt(M_ARENA_MAX, kAllocatorArenas);
}

void interpretRegularExpressions()
{
    // Not overwritten: a value the environment gives holds.
    setenv("QT_ENABLE_REGEXP_JIT", "0", 0);
}

} // namespace plumora
