#include "platform/core/ProcessMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ProcessMemory::configure()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
