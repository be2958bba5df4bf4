#include "platform/core/ProcessMemory.h"

#if defined(__GLIBC__) && defined(__linux__)
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
}

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) * 1024 * 1024;
std::atomic<bool> g_adviseLarge{false};
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25; // Linux 6.1; older kernels refuse it, which changes nothing
#endif

// Only blocks that are a mapping of their own (as every block from 256 KiB up is here), and then
// the whole mapping: advising part of one would split it, and glibc could no longer grow it in
// place (mremap works on one mapping only), so a growing body would be copied, held twice for a
// moment. The block's pointer sits two words into its mapping, which ends where its usable size
// does.
void adviseHugePages(void *block, size_t size)
{
    if (!block || size < kHugePage || !g_adviseLarge.load(std::memory_order_relaxed))
        return;
    constexpr std::uintptr_t kHeader = 2 * sizeof(size_t);
    constexpr std::uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t end = start + malloc_usable_size(block);
    if ((start & (kPage - 1)) != kHeader || (end & (kPage - 1)) != 0)
        return;
    const std::uintptr_t mapping = start - kHeader;
    madvise(reinterpret_cast<void *>(mapping), end - mapping, MADV_HUGEPAGE);
    // glibc wrote the block's header before the advice, so the mapping's first huge page already
    // has small pages and would keep them, faulted in 4 KiB at a time: make it one huge page now.
    if ((mapping & (kHugePage - 1)) == 0)
        madvise(reinterpret_cast<void *>(mapping), kHugePage, kCollapse);
}

// glibc maps a large block with its two header words and one word of slack in front of the
// bytes asked for, rounded up to whole pages.
constexpr size_t kMappingOverhead = 3 * sizeof(size_t);

// The size to ask glibc for so that a large block's mapping is a whole number of huge pages. The
// kernel places only such mappings on a huge page boundary; any other starts and ends inside a huge
// page, and those two ends (up to 2 MiB of the block) are faulted in 4 KiB at a time.
size_t wholeHugePages(size_t size)
{
    if (size < kHugePage || !g_adviseLarge.load(std::memory_order_relaxed) || size > SIZE_MAX - 2 * kHugePage)
        return size;
    return ((size + kMappingOverhead + kHugePage - 1) & ~(kHugePage - 1)) - kMappingOverhead;
}

} // namespace

// The allocator's own entry points, with the advice added for large blocks. Defined in the
// executable, they stand in for glibc's in every library of the process, so the decoder's and
// the HTTP layer's buffers get it too. This is what glibc's "glibc.malloc.hugetlb=1" tunable
// does, which can only be set in the environment before the process starts.
extern "C" void *malloc(size_t size)
{
    void *block = __libc_malloc(wholeHugePages(size));
    adviseHugePages(block, size);
    return block;
}

extern "C" void *calloc(size_t count, size_t size)
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total))
        return __libc_calloc(count, size);
    void *block = __libc_calloc(1, wholeHugePages(total));
    adviseHugePages(block, total);
    return block;
}

extern "C" void *realloc(void *block, size_t size)
{
    void *grown = __libc_realloc(block, wholeHugePages(size));
    adviseHugePages(grown, size);
    return grown;
}
#endif

void ProcessMemory::configure()
{
#if defined(__GLIBC__) && defined(__linux__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    g_adviseLarge.store(true, std::memory_order_relaxed);
#endif
}

bool ProcessMemory::advisesHugePages()
{
#if defined(__GLIBC__) && defined(__linux__)
    return g_adviseLarge.load(std::memory_order_relaxed);
#else
    return false;
#endif
}
