// Heap allocations counted by a hook on every allocation function of the C
// library that is live only between StartCountingAllocations and
// StopCountingAllocations, so a benchmark can report how many its loop made.
#pragma once

enum class CountedThreads {
    All,         // every thread of the process (the GL driver's among them)
    ThisThread,  // only the thread that starts counting
};

void StartCountingAllocations(CountedThreads threads = CountedThreads::All);
// The allocations since the start.
long StopCountingAllocations();
