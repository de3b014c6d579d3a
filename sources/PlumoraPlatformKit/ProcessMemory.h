#pragma once

namespace plumora {

// Hands the pages the allocator holds free back to the system. Memory freed in small blocks
// (a decoder's frames, pictures, a closed view's objects) stays with the process otherwise,
// counted as its own, for the rest of the session. Costs a walk over the allocator's heaps:
// for after a large release, not for a loop.
void returnFreedMemoryToSystem();

} // namespace plumora
