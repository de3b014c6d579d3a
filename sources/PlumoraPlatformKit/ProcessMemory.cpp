#include "PlumoraPlatformKit/ProcessMemory.h"

#include <malloc.h>

namespace plumora {

void returnFreedMemoryToSystem()
{
    // No padding kept at the top of the main heap; the other arenas are trimmed as well.
    malloc_trim(0);
}

} // namespace plumora
