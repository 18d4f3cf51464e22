// Sparks, blood drops and raindrops as streaks under gravity, the splats
// that drops leave on the ground, and the rain. Both pools hold 1000
// records, are made when a match begins and nothing is allocated after:
// when a pool is full, no more are made.
#pragma once

#include <cstdint>

#include "math/vec3.h"

enum ParticleKind : int32_t { ParticleSpark = 0, ParticleBlood = 1, ParticleRain = 2 };

struct Particle {
    Vec3 position;  // head of the streak
    Vec3 velocity;
    float life = -1;  // free when ≤ 0; a spark's fade
    float tailLength = 0;  // seconds of velocity behind the head
    bool splashed = false;
    int32_t kind = ParticleSpark;
};

struct Splat {
    Vec3 position;  // on the ground
    float colour[3] = {0, 0, 0};
    bool active = false;
    float timeLeft = 0;  // also the opacity, capped at one half
    float size = 0;      // half-width
};

constexpr int kParticlePoolSize = 1000;
constexpr int kSplatPoolSize = 1000;

extern Particle* particles;  // null outside a match
extern Splat* splats;
extern float rainTimer;

// The pools; false when memory could not be had (nothing is kept then).
bool AllocateEffectPools();
void FreeEffectPools();
void ClearParticles();
void ClearSplats();

// Starts up to `count` particles at (x, y, z), each with a random velocity
// plus (vx, vy, vz). Returns how many started.
int SpawnParticles(float x, float y, float z, float vx, float vy, float vz, int count, int kind);
// A splat at (x, 0, z); a negative lifetime asks for a random 1 to 101 s.
void AddSplat(float x, float y, float z, float r, float g, float b, float lifetime);

// The frame's work, `dt` being game time. The streaks and splats draw in
// one batch each.
void EmitRain(double dt, float arenaRadius);
void UpdateParticles(double dt);
void DrawParticles();
void UpdateAndDrawParticles(double dt);
void UpdateSplats(double dt);
void DrawSplats();
