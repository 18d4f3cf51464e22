// Particle streaks: sparks fade as they fly; blood and raindrops leave a
// splat where they land inside the arena.
#include <GL/gl.h>

#include <new>

#include "math/random.h"
#include "world/particles.h"
#include "world/world.h"

// Runs a fixed pool of streaks in which a slot's life doubles as its in-use mark. SpawnParticles
// fills free slots, UpdateParticles moves the live ones and turns landing drops into splats, and
// DrawParticles draws what is left as lines. The entry points that touch the pool do nothing while
// the pointer is null.
Particle* particles = nullptr;

namespace {

constexpr float kGravity = 4.0f;
constexpr float kLifeRate = 2.0f;
constexpr float kTailGrowth = 0.025f;
constexpr float kStartTail = 0.01f;
// Lives run down by 2 a second, so this lasts 7.5 s; a raindrop starting 20 units up with no
// vertical speed lands after about 3.2 s.
constexpr float kDropLife = 15.0f;
const float kRainSplatColour[3] = {0.5f, 0.5f, 0.75f};

float RandomSpeed() { return (Rand() % 200 - 100) * 0.01f; }

void StartParticle(Particle& p, const Vec3& at, int kind) {
    p.position = at;
    p.velocity.x = RandomSpeed();
    p.velocity.y = RandomSpeed();
    p.velocity.z = RandomSpeed();
    p.splashed = false;
    p.kind = kind;
    p.tailLength = kStartTail;
    p.life = kind == ParticleSpark ? (Rand() % 10) * 0.1f + 1.5f : kDropLife;
}

void Land(const Particle& p) {
    if (!IsInsideArena(p.position.x, p.position.y, p.position.z)) return;
    if (p.kind == ParticleBlood) {
        AddSplat(p.position.x, p.position.y, p.position.z, 1, 0, 0, -1);
    } else if (p.kind == ParticleRain) {
        // From 0.1 to 1.0 s, in steps of a tenth.
        const float lifetime = ((Rand() % 10) + 1) * 0.1f;
        AddSplat(p.position.x, p.position.y, p.position.z, kRainSplatColour[0], kRainSplatColour[1],
                 kRainSplatColour[2], lifetime);
    }
}

// Velocity changes before position, so a step already moves with its own gravity. The landing test
// comes before the streak is retired, so a drop that sinks wholly within one step still leaves its
// splat.
void StepParticle(Particle& p, float dt) {
    p.velocity.y -= kGravity * dt;
    p.position = p.position + p.velocity * dt;
    p.life -= kLifeRate * dt;
    p.tailLength += kTailGrowth * dt;
    if (p.position.y < 0 && !p.splashed) {
        Land(p);  // sparks make none
        // Set even when Land made nothing, so a streak that takes several frames to sink lands
        // once.
        p.splashed = true;
    }
    // A falling streak has its tail above the head: at y -0.1, speed -10 and tail 0.02 the tail is
    // at 0.1, so it lives on.
    if (p.position.y - p.tailLength * p.velocity.y < 0) p.life = -1;  // the whole streak is under ground
}

// Tail and head colours by kind, from the remaining life l.
void StreakColours(const Particle& p, float tail[4], float head[4]) {
    // Life starts above 1 and OpenGL clamps colours to 1, so fading shows near the end. A spark at
    // l 0.5 has the head (1, 0.5, 0, 0.5).
    const float l = p.life;
    switch (p.kind) {
    case ParticleSpark:
        tail[0] = 1, tail[1] = 0.75f * l, tail[2] = 0, tail[3] = l;
        head[0] = 1, head[1] = l, head[2] = 0, head[3] = l;
        break;
    case ParticleBlood:
        tail[0] = 0.75f * l, tail[1] = 0, tail[2] = 0, tail[3] = 0.75f * l;
        head[0] = 1, head[1] = 0, head[2] = 0, head[3] = l;
        break;
    default:
        tail[0] = 0.5f, tail[1] = 0.5f, tail[2] = 0.75f, tail[3] = 0.5f * l;
        head[0] = 0.5f * l, head[1] = 0.5f * l, head[2] = 0.75f * l, head[3] = l;
        break;
    }
}

}  // namespace

void ClearParticles() {
    if (particles == nullptr) return;
    for (int i = 0; i < kParticlePoolSize; ++i) particles[i].life = -1;
}

// Searches from the first slot and stops at the end of the pool: asked for 5 with 3 slots free, it
// starts 3 and returns 3.
int SpawnParticles(float x, float y, float z, float vx, float vy, float vz, int count, int kind) {
    if (particles == nullptr) return 0;
    int started = 0;
    for (int i = 0; i < kParticlePoolSize && started < count; ++i) {
        Particle& p = particles[i];
        if (p.life > 0) continue;
        StartParticle(p, Vec3(x, y, z), kind);
        // Must follow StartParticle, which overwrites the velocity.
        p.velocity.AddInPlace(vx, vy, vz);
        ++started;
    }
    return started;
}

void UpdateParticles(double dt) {
    if (particles == nullptr) return;
    for (int i = 0; i < kParticlePoolSize; ++i)
        if (particles[i].life >= 0) StepParticle(particles[i], static_cast<float>(dt));
}

void DrawParticles() {
    if (particles == nullptr) return;
    glLineWidth(1);
    glDisable(GL_TEXTURE_2D);
    // With lighting on, the colours given for each vertex would not be used directly.
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glBegin(GL_LINES);
    float tail[4], head[4];
    for (int i = 0; i < kParticlePoolSize; ++i) {
        const Particle& p = particles[i];
        if (p.life <= 0) continue;
        StreakColours(p, tail, head);
        const Vec3 end = p.position - p.velocity * p.tailLength;
        glColor4fv(tail);
        glVertex3f(end.x, end.y, end.z);
        glColor4fv(head);
        glVertex3f(p.position.x, p.position.y, p.position.z);
    }
    glEnd();
    // Sets fixed values instead of restoring the caller's: afterwards blending is off, lighting
    // and texturing are on and the colour is white.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void UpdateAndDrawParticles(double dt) {
    // Moving first means that streaks which end in this step are not drawn.
    UpdateParticles(dt);
    DrawParticles();
}
