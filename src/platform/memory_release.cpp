// Giving freed heap memory back to the system. glibc keeps the pages of
// freed blocks in its arenas for the next allocation; after an arena change
// most of them would stay unused, so they are returned. Elsewhere the C
// library returns them by itself, or there is nothing to do.
#include "platform/platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void PlatformReleaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
