// One frame of the world: rain, then under the fog the sky and the arena,
// then the particle streaks and the ground splats.
#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

#include "core/frame_clock.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "world/sky.h"
#include "world/world.h"

namespace {

bool IsAnimatedVertex(const Ms3dModel& model, int v) { return model.vertices[v].jointIndex >= 1; }

Vec3 Load(const float* p) { return Vec3(p[0], p[1], p[2]); }
void Store(float* p, const Vec3& v) { p[0] = v.x, p[1] = v.y, p[2] = v.z; }

// Takes the animated vertices and normals back into their joints' spaces
// (forward = false) or out into the model again (forward = true).
void MoveAnimatedParts(Ms3dModel& model, bool forward) {
    for (int v = 0; v < model.vertexCount; ++v) {
        if (!IsAnimatedVertex(model, v)) continue;
        const Matrix4& m = model.jointStates[model.vertices[v].jointIndex].absolute;
        const Vec3 p = Load(model.vertices[v].position);
        Store(model.vertices[v].position,
              forward ? AddTranslation(m, RotateVector(m, p)) : InverseRotateVector(m, SubtractTranslation(m, p)));
    }
    for (int t = 0; t < model.triangleCount; ++t) {
        Ms3dTriangle& triangle = model.triangles[t];
        for (int c = 0; c < 3; ++c) {
            const int v = triangle.vertexIndices[c];
            if (!IsAnimatedVertex(model, v)) continue;
            const Matrix4& m = model.jointStates[model.vertices[v].jointIndex].absolute;
            const Vec3 n = Load(triangle.normals[c]);
            Store(triangle.normals[c], forward ? RotateVector(m, n) : InverseRotateVector(m, n));
        }
    }
}

float ArenaRadius() {
    if (sceneries == nullptr || sceneryCount < 1) return 1;
    return sceneries[currentScenery].boundary.x;
}

}  // namespace

void AnimateArena(double dt) {
    if (currentScene == nullptr || currentScene->model == nullptr) return;
    Ms3dModel& model = *currentScene->model;
    if (model.jointStates == nullptr || model.jointCount < 2) return;  // nothing moves
    MoveAnimatedParts(model, false);  // with last frame's matrices
    model.AdvanceAnimation(dt);
    model.UpdateJointMatrices();
    MoveAnimatedParts(model, true);  // with this frame's
}

void DrawArena() {
    if (currentScene == nullptr || currentScene->model == nullptr) return;
    AnimateArena(scaledDelta);
    if (currentScene->staticList != 0) glCallList(currentScene->staticList);
    const Ms3dModel& model = *currentScene->model;
    for (int g = 0; g < model.groupCount; ++g)
        if (!IsStaticGroup(model, g)) DrawArenaGroup(*currentScene, g);
    glColor4f(1, 1, 1, 1);
}

void DrawWorld() {
    const double dt = scaledDelta;
    EmitRain(dt, ArenaRadius());
    glEnable(GL_FOG);
    const char* sk=getenv("SKIPW");
    if (hasSky && !(sk&&strstr(sk,"sky"))) DrawSky(dt);
    if (!(sk&&strstr(sk,"arena"))) DrawArena();
    glDisable(GL_FOG);
    if (particles != nullptr) UpdateAndDrawParticles(dt);
    if (splats != nullptr) {
        UpdateSplats(dt);
        DrawSplats();
    }
}
