// One 15-bit generator for every random choice, with the classic linear
// congruential recurrence so draws are the same on every platform.
#include "math/random.h"

static uint32_t randomState = 1;

void SeedRandom(uint32_t seed) { randomState = seed; }

int Rand() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
