// Heap allocations counted by a malloc hook that is live only between
// StartCountingAllocations and StopCountingAllocations, so a benchmark can
// report how many its loop made.
#pragma once

void StartCountingAllocations();
// The allocations since the start.
long StopCountingAllocations();
