// Rain: every 0.025 s of game time, three bursts of one to five drops fall
// from 20 units up over the square around the arena, on whole units.
#include "math/random.h"
#include "world/particles.h"
#include "world/scenery.h"

namespace {

constexpr float kBurstSeconds = 0.025f;
constexpr float kRainHeight = 20.0f;
constexpr int kBurstsPerTick = 3;

}  // namespace

void EmitRain(double dt, float b) {
    if (!isRaining) return;
    rainTimer -= static_cast<float>(dt);
    if (rainTimer >= 0) return;
    rainTimer = kBurstSeconds;
    int span = static_cast<int>(2 * b);
    if (span < 1) span = 1;  // a tiny arena rains on its centre
    for (int i = 0; i < kBurstsPerTick; ++i) {
        const float x = static_cast<float>(Rand() % span) - b;
        const float z = static_cast<float>(Rand() % span) - b;
        SpawnParticles(x, kRainHeight, z, 0, -1, 0, (Rand() % 5) + 1, ParticleRain);
    }
}
