// Giving back pages that a library filled with nothing but zeros.
//
// OpenAL Soft sets up its mixing state for a fixed number of voices when a
// context is made, whatever number of sources the program asks for, and
// clears all of it at once: over 7 MiB, most of it pages that hold only
// zeros and stay resident, though a fight sounds a handful of voices at a time. A
// private anonymous page handed back to the system reads as zeros again
// the next time it is touched, so a page that holds only zeros can go
// without changing what any reader sees, provided nothing writes to it
// between the check and the release; the caller makes sure of that.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryRegion {
    uintptr_t begin;
    uintptr_t end;
};

constexpr int kMaxMemoryRegions = 1024;

struct MemoryRegionList {
    MemoryRegion regions[kMaxMemoryRegions];
    int count = 0;
    bool complete = false;  // false when the list could not be read or was cut short
};

// The process's writable private anonymous mappings as they are now,
// leaving out thread stacks (those that begin right after a guard page).
void ListAnonymousRegions(MemoryRegionList& out);

// Hands back every whole page between begin and end that is resident and
// holds only zeros. Returns the bytes handed back.
size_t ReleaseZeroPages(uintptr_t begin, uintptr_t end);

// The same for every region of at least minimumBytes in `after` that
// shares no byte with one in `before`: what was mapped in between. Returns
// the bytes handed back.
size_t ReleaseZeroPagesOfNewRegions(const MemoryRegionList& before, const MemoryRegionList& after,
                                    size_t minimumBytes);
