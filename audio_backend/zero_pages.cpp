// Zero pages handed back to the system; see zero_pages.h.
#include "zero_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

size_t PageBytes() { return size_t(sysconf(_SC_PAGESIZE)); }

// The page is read whole, across whatever the library's allocator keeps
// around its blocks; an address checker would take that for an overrun,
// so this read is not checked.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
bool HoldsOnlyZeros(const void* page, size_t bytes) {
    const uint64_t* words = static_cast<const uint64_t*>(page);
    uint64_t any = 0;
    for (size_t i = 0; i < bytes / sizeof(uint64_t); ++i) any |= words[i];
    return any == 0;
}

size_t Release(uintptr_t begin, uintptr_t end) {
    if (end <= begin) return 0;
    return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0 ? end - begin : 0;
}

// Any part of it there before: a pool of the heap that grew, say, which
// other threads may be writing to, or a new mapping that the system joined
// to an old one. Only a mapping wholly new is looked at.
bool Overlaps(const MemoryRegionList& list, const MemoryRegion& region) {
    for (int i = 0; i < list.count; ++i)
        if (list.regions[i].begin < region.end && region.begin < list.regions[i].end) return true;
    return false;
}

}  // namespace

void ListAnonymousRegions(MemoryRegionList& out) {
    out.count = 0;
    out.complete = false;
    FILE* maps = fopen("/proc/self/maps", "re");
    if (maps == nullptr) return;
    char line[512];
    uintptr_t guardEnd = 0;  // where the last guard page (an inaccessible mapping) ended
    bool cutShort = false;
    while (fgets(line, sizeof line, maps) != nullptr) {
        // A line longer than the buffer is a mapping with a long path: a
        // file, so not one of these; its rest is skipped.
        const bool wholeLine = strchr(line, '\n') != nullptr;
        uintptr_t begin = 0, end = 0;
        char permissions[8] = {};
        unsigned long long offset = 0, inode = 0;
        char device[32] = {};
        int pathStart = 0;
        const bool parsed = sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %7s %llx %31s %llu %n", &begin, &end, permissions,
                                   &offset, device, &inode, &pathStart) == 6;
        const bool named = !wholeLine || (pathStart > 0 && line[pathStart] != '\0' && line[pathStart] != '\n');
        while (!wholeLine && fgets(line, sizeof line, maps) != nullptr && strchr(line, '\n') == nullptr) {
        }
        if (!parsed) continue;
        const bool afterGuard = guardEnd == begin;
        guardEnd = strcmp(permissions, "---p") == 0 ? end : 0;
        if (strcmp(permissions, "rw-p") != 0 || inode != 0 || named || afterGuard) continue;
        if (out.count == kMaxMemoryRegions) {
            cutShort = true;
            break;
        }
        out.regions[out.count++] = {begin, end};
    }
    out.complete = !cutShort && !ferror(maps);
    fclose(maps);
}

size_t ReleaseZeroPages(uintptr_t begin, uintptr_t end) {
    const size_t page = PageBytes();
    begin = (begin + page - 1) & ~uintptr_t(page - 1);
    end &= ~uintptr_t(page - 1);
    size_t released = 0;
    uintptr_t runStart = 0;  // the first page of a run of zero pages, 0 when none is open
    constexpr size_t kPagesAtOnce = 256;
    unsigned char resident[kPagesAtOnce];
    for (uintptr_t chunk = begin; chunk < end; chunk += kPagesAtOnce * page) {
        const size_t pages = std::min<size_t>(kPagesAtOnce, (end - chunk) / page);
        if (mincore(reinterpret_cast<void*>(chunk), pages * page, resident) != 0) {
            // Unmapped meanwhile, or not ours to look at: only what was
            // seen to hold zeros goes.
            if (runStart != 0) released += Release(runStart, chunk);
            return released;
        }
        for (size_t i = 0; i < pages; ++i) {
            const uintptr_t at = chunk + i * page;
            // A page not resident costs nothing and is not read (reading
            // would bring in the system's zero page for nothing).
            const bool zero = (resident[i] & 1) != 0 && HoldsOnlyZeros(reinterpret_cast<const void*>(at), page);
            if (zero && runStart == 0) runStart = at;
            if (!zero && runStart != 0) {
                released += Release(runStart, at);
                runStart = 0;
            }
        }
    }
    if (runStart != 0) released += Release(runStart, end);
    return released;
}

size_t ReleaseZeroPagesOfNewRegions(const MemoryRegionList& before, const MemoryRegionList& after,
                                    size_t minimumBytes) {
    if (!before.complete || !after.complete) return 0;
    size_t released = 0;
    for (int i = 0; i < after.count; ++i) {
        const MemoryRegion& region = after.regions[i];
        if (region.end - region.begin < minimumBytes || Overlaps(before, region)) continue;
        released += ReleaseZeroPages(region.begin, region.end);
    }
    return released;
}
