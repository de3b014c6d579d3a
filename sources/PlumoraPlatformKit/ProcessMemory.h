#pragma once

namespace plumora {

// Hands the pages the allocator holds free back to the system. Memory freed in small blocks
// (a decoder's frames, pictures, a closed view's objects) stays with the process otherwise,
// counted as its own, for the rest of the session. Costs a walk over the allocator's heaps:
// for after a large release, not for a loop.
void returnFreedMemoryToSystem();

// How many arenas the allocator's threads share. A thread that allocates while another holds an
// arena's lock is given an arena of its own (up to eight per core), and each arena keeps the
// pages freed in it: a pool of decoder threads that ran for a moment leaves a score of arenas
// holding memory the rest of the program never reuses. Two keep the main thread's allocations
// apart from the other threads'.
inline constexpr int kAllocatorArenas = 2;
// Whether the environment set the arena count itself: MALLOC_ARENA_MAX, or arena_max among the
// glibc.malloc tunables (null when unset).
bool environmentChoosesAllocatorArenas(const char* arenaMax, const char* tunables);
// Caps the allocator's arenas at kAllocatorArenas unless the environment chose. First thing in
// main, before any thread starts.
void limitAllocatorArenas();

// Has Qt's regular expressions run interpreted, unless the environment chose
// (QT_ENABLE_REGEXP_JIT): each pattern's compiled code takes executable pages that are never given
// back (the companion's letter-to-sound rules, some hundreds of patterns, hold 1.4 MB of them
// from its first spoken line on), and the program's patterns only ever meet short texts. First
// thing in main, before any pattern is used.
void interpretRegularExpressions();

} // namespace plumora
