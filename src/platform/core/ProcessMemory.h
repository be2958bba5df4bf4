#pragma once

// How the process's allocator hands memory back, set once at the start of main(), before any
// thread or picture exists (the benchmarks that stand for the application call it the same way).
namespace ProcessMemory {

// Blocks of 256 KiB and more (decoded pictures, reply bodies) each get a mapping of their own,
// which goes back whole when freed. glibc would otherwise raise that threshold after the first
// large free, and from then on such blocks land in the heaps of the pool threads that decode
// them, whose holes later pictures do not fit: the process grew with every screen of posters.
// Set in main() rather than when the first picture loads, so that no block lands in those heaps
// before it. The cost: the player's buffers of 256 KiB to 1 MiB are mapped afresh at each open
// (with 1 MiB the grid's memory grew again, round after round).
void configure();

} // namespace ProcessMemory
