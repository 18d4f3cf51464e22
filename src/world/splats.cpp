// Ground splats: small tinted blots where drops land; they show at half
// opacity and fade out over their last half second.
#include <GL/gl.h>

#include <new>

#include "assets/texture.h"
#include "math/random.h"
#include "world/particles.h"

// Keeps the splats in a fixed pool: AddSplat claims the first inactive entry, UpdateSplats counts
// its time down and releases it, and DrawSplats sends the active ones as flat quads at height 0.
// The pool is allocated and freed together with the particles, and the splat functions do nothing
// while it is null.
Splat* splats = nullptr;
float rainTimer = 0.1f;

namespace {

constexpr float kMostOpacity = 0.5f;

}  // namespace

bool AllocateEffectPools() {
    FreeEffectPools();
    particles = new (std::nothrow) Particle[kParticlePoolSize];
    splats = new (std::nothrow) Splat[kSplatPoolSize];
    // Both pools or neither: if one allocation fails, the other is released and both pointers end
    // up null.
    if (particles == nullptr || splats == nullptr) {
        FreeEffectPools();
        return false;
    }
    return true;
}

void FreeEffectPools() {
    delete[] particles;
    delete[] splats;
    particles = nullptr;
    splats = nullptr;
}

void ClearSplats() {
    if (splats == nullptr) return;
    for (int i = 0; i < kSplatPoolSize; ++i) splats[i].active = false;
}

// The unnamed height is ignored. When every entry is active, the new splat is dropped.
void AddSplat(float x, float, float z, float r, float g, float b, float lifetime) {
    if (splats == nullptr) return;
    for (int i = 0; i < kSplatPoolSize; ++i) {
        Splat& s = splats[i];
        if (s.active) continue;
        s.active = true;
        s.position = Vec3(x, 0, z);
        s.colour[0] = r, s.colour[1] = g, s.colour[2] = b;
        s.size = (Rand() % 50) * 0.001f + 0.05f;
        // A negative lifetime asks for a random one, from 1.0 to 100.9 seconds.
        s.timeLeft = lifetime >= 0 ? lifetime : (Rand() % 1000) * 0.1f + 1.0f;
        return;
    }
}

void UpdateSplats(double dt) {
    if (splats == nullptr) return;
    for (int i = 0; i < kSplatPoolSize; ++i) {
        Splat& s = splats[i];
        if (!s.active) continue;
        s.timeLeft -= static_cast<float>(dt);
        if (s.timeLeft < 0) s.active = false;
    }
}

void DrawSplats() {
    if (splats == nullptr) return;
    static const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    static const float kTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glNormal3f(0, 1, 0);
    glBindTexture(GL_TEXTURE_2D, TextureTable[SlotSplat]);
    glBegin(GL_QUADS);
    for (int i = 0; i < kSplatPoolSize; ++i) {
        const Splat& s = splats[i];
        if (!s.active) continue;
        // The seconds left double as opacity below the cap: 3 seconds left gives 0.5, 0.2 seconds
        // gives 0.2.
        glColor4f(s.colour[0], s.colour[1], s.colour[2], s.timeLeft < kMostOpacity ? s.timeLeft : kMostOpacity);
        for (int c = 0; c < 4; ++c) {
            glTexCoord2fv(kTexCoords[c]);
            glVertex3f(s.position.x + s.size * kCorners[c][0], 0, s.position.z + s.size * kCorners[c][1]);
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}
