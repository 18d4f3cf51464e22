// Giving freed heap memory back to the system. glibc keeps the pages of
// freed blocks in its arenas for the next allocation; after an arena change
// most of them would stay unused, so they are returned. Elsewhere the C
// library returns them by itself, or there is nothing to do.
#include "platform/platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Blocks from this size up get pages of their own, unmapped when freed.
// glibc raises the limit each time such a block is freed, up to 32 MiB, so
// that after the first texture or vertex buffer is released every later
// one lands inside the heap and leaves holes there when it goes; a fixed
// limit keeps them apart.
constexpr int kOwnPagesFrom = 128 * 1024;
// The free space at the heap's top is given back only beyond this much:
// with a fixed block limit glibc would otherwise shrink and grow the heap
// a thousand times a second for the driver's per-frame buffers. An arena
// change still gives back everything.
constexpr int kKeptAtTop = 2 * 1024 * 1024;
// The GL driver's helper threads would each get a pool of their own that
// keeps its free pages; two pools (the main thread's and one for all the
// helpers, which allocate little) are enough.
constexpr int kHeapPools = 2;
#endif

}  // namespace

void PlatformReleaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void PlatformKeepHeapSmall() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
    mallopt(M_ARENA_MAX, kHeapPools);
#endif
}
