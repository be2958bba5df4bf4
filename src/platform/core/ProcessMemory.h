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
//
// Blocks of 2 MiB and more are also advised to the kernel as huge-page memory: each such block is a
// fresh mapping, and touching it 4 KiB at a time costs a page fault per page (on a virtual
// machine, 10-50 us each: a 17 MB catalogue reply then spent more time faulting than arriving).
// With the advice a 2 MiB page comes in one fault. Only whole 2 MiB pages inside a block are
// advised, so small blocks and the heaps keep 4 KiB pages.
void configure();

// Whether large blocks are being advised (after configure(), on Linux with glibc).
bool advisesHugePages();

} // namespace ProcessMemory
