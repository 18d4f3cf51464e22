// One frame of the world: rain, then under the fog the sky and the arena,
// then the particle streaks and the ground splats.
//
// llvmpipe pays for every pixel drawn, so the arena goes first and the sky
// after it, at the far end of the depth range, where it fills only what the
// arena left clear; see-through parts follow the sky so it shows through
// them. Groups out of view are not sent at all. The picture is the same as
// drawing the sky first with the depth test off. Fog fades nothing nearer
// than its start, so a group wholly within that distance is drawn without
// it: the same picture, without the per-pixel blend. In an arena walled
// all round, what lies beyond the wall and below the line of sight over
// its top is not sent either: the wall would cover every pixel of it.
#include <GL/gl.h>

#include <cmath>

#include "core/frame_clock.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "world/camera.h"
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

// Distance from the eye to a point of the world, through this frame's view.
double EyeDistance(const Vec3& p) {
    const double* v = frameViewMatrix;
    const double x = v[0] * p.x + v[4] * p.y + v[8] * p.z + v[12];
    const double y = v[1] * p.x + v[5] * p.y + v[9] * p.z + v[13];
    const double z = v[2] * p.x + v[6] * p.y + v[10] * p.z + v[14];
    return std::sqrt(x * x + y * y + z * z);
}

bool ReachesFog(const GroupBounds& bounds) {
    return !frameViewKnown || EyeDistance(bounds.centre) + bounds.radius >= kFogStart;
}

// Where the eye stands in the world, from this frame's view (a rigid
// transform: the world's position is minus the rotation's transpose times
// its translation).
Vec3 EyePosition() {
    const double* v = frameViewMatrix;
    return Vec3(static_cast<float>(-(v[0] * v[12] + v[1] * v[13] + v[2] * v[14])),
                static_cast<float>(-(v[4] * v[12] + v[5] * v[13] + v[6] * v[14])),
                static_cast<float>(-(v[8] * v[12] + v[9] * v[13] + v[10] * v[14])));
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

void DrawArenaLayer(bool blended) {
    if (currentScene == nullptr || currentScene->model == nullptr) return;
    const ArenaScene& scene = *currentScene;
    const Ms3dModel& model = *scene.model;
    const bool fogged = glIsEnabled(GL_FOG);
    const Vec3& enclosure = sceneries != nullptr && currentScenery >= 0 && currentScenery < sceneryCount
                                ? sceneries[currentScenery].enclosure
                                : Vec3();
    const bool walled = frameViewKnown && !(enclosure == Vec3());
    const Vec3 eye = walled ? EyePosition() : Vec3();
    for (int g = 0; g < model.groupCount; ++g) {
        if (IsBlendedGroup(scene, g) != blended) continue;
        const bool still = IsStaticGroup(model, g);
        // Moving groups are measured afresh; without stored bounds, still ones are too.
        const GroupBounds bounds =
            still && scene.groupBounds != nullptr ? scene.groupBounds[g] : MeasureGroup(model, g);
        if (!SphereInFrustum(bounds.centre, bounds.radius)) continue;
        if (walled && still && HiddenByEnclosure(enclosure, eye, bounds)) continue;
        if (fogged && ReachesFog(bounds)) glEnable(GL_FOG);
        else glDisable(GL_FOG);
        if (!still)
            DrawArenaGroup(scene, g);
        else if (scene.staticList != 0)
            glCallList(scene.staticList + g);
    }
    if (fogged) glEnable(GL_FOG);
    glColor4f(1, 1, 1, 1);
}

void DrawArena() {
    if (currentScene == nullptr || currentScene->model == nullptr) return;
    AnimateArena(scaledDelta);
    DrawArenaLayer(false);
    DrawArenaLayer(true);
}

void DrawWorld() {
    const double dt = scaledDelta;
    EmitRain(dt, ArenaRadius());
    glEnable(GL_FOG);
    if (currentScene != nullptr && currentScene->model != nullptr) AnimateArena(dt);
    DrawArenaLayer(false);
    if (hasSky) DrawSky(dt);
    DrawArenaLayer(true);
    glDisable(GL_FOG);
    if (particles != nullptr) UpdateAndDrawParticles(dt);
    if (splats != nullptr) {
        UpdateSplats(dt);
        DrawSplats();
    }
}
