// The one 15-bit pseudo-random generator of the program (0..32767).
// Callers reduce a draw with %; every call is a fresh draw.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
int Rand();
