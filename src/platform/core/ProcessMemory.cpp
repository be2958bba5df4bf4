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

// Only the whole 2 MiB pages inside the block: the advice must not reach a neighbour's memory.
void adviseHugePages(void *block, size_t size)
{
    if (!block || size < kHugePage || !g_adviseLarge.load(std::memory_order_relaxed))
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

// The allocator's own entry points, with the advice added for large blocks. Defined in the
// executable, they stand in for glibc's in every library of the process, so the decoder's and
// the HTTP layer's buffers get it too. This is what glibc's "glibc.malloc.hugetlb=1" tunable
// does, which can only be set in the environment before the process starts.
extern "C" void *malloc(size_t size)
{
    void *block = __libc_malloc(size);
    adviseHugePages(block, size);
    return block;
}

extern "C" void *calloc(size_t count, size_t size)
{
    void *block = __libc_calloc(count, size);
    size_t total = 0;
    if (!__builtin_mul_overflow(count, size, &total))
        adviseHugePages(block, total);
    return block;
}

extern "C" void *realloc(void *block, size_t size)
{
    void *grown = __libc_realloc(block, size);
    adviseHugePages(grown, size);
    return grown;
}
#endif

void ProcessMemory::configure()
{
#if defined(__GLIBC__) && defined(__linux__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
