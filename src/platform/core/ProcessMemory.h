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
// Each heap also keeps up to 1 MiB of free memory at its top instead of glibc's 128 KiB (which a
// fixed mmap threshold leaves in place): the network thread makes each piece of a reply in its own
// heap and the UI thread frees it, so with 128 KiB nearly every freed piece gave its pages back
// (with a shoot-down on every core) and the next piece faulted them in again.
//
// Blocks of 2 MiB and more are also advised to the kernel as huge-page memory: each such block is a
// fresh mapping, and touching it 4 KiB at a time costs a page fault per page (on a virtual
// machine, 10-50 us each: a 17 MB catalogue reply then spent more time faulting than arriving).
// With the advice a 2 MiB page comes in one fault. Only such blocks' own mappings are advised,
// so small blocks and the heaps keep 4 KiB pages. Such a block is asked for in whole 2 MiB pages
// (up to 2 MiB more), as the kernel aligns only those mappings to huge pages, and its first page,
// already touched by glibc's header before the advice, is collapsed into one huge page at once.
void configure();

// Whether large blocks are being advised (after configure(), on Linux with glibc).
bool advisesHugePages();

} // namespace ProcessMemory
