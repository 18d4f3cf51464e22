// The severed head: cut off by the heavy swing with gore on, it flies,
// tumbles and bounces as a body of its own while the fallen body spurts
// blood from the neck in pulses. The head mesh is moved to its own middle
// when it is cut and is no longer skinned with the body; it is drawn and
// shadowed at headPosition in the frame of headMatrix.
#include "characters/part_mesh.h"
#include "characters/soft_body.h"
#include "core/frame_clock.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

constexpr float kLaunchSpeed = 5;        // units per second, straight up
constexpr float kGravity = 10;           // units per second squared
constexpr float kRestHeight = 0.2f;      // the head's middle when it lies on the ground
constexpr float kTumbleHeight = 0.21f;   // below this it no longer turns
constexpr float kBounce = 0.25f;         // of the vertical speed kept at a bounce
constexpr float kStopSpeed = 0.5f;       // a bounce slower than this stops it dead
constexpr float kEdgeBounce = -0.5f;     // of the horizontal speed kept off the arena's edge
constexpr float kSpurtPause = 0.5f;      // seconds between the pulses of blood
constexpr float kSpurtLength = 0.2f;
constexpr float kSpurtSpeed = 20;

constexpr float kHairGravity = 15;      // units per second squared, as on the body
constexpr float kHairBelowGround = 0.05f;  // the hair may sink this far into the ground

float RandomDegrees(int range) { return float(Rand() % range - range / 2); }

template <typename Visit>
void ForEachHairBody(Fighter* f, Visit visit) {
    for (int k = 0; k < f->head->softJointCount; ++k)
        if (SoftBody* body = f->head->softJoints[k].body) visit(*body);
}

// Both buffers move, so the pinned points' speed (taken from the last
// sub-step) sees no jump.
void ShiftHair(SoftBody& body, const Vec3& by) {
    for (int p = 0; p < body.pointCount; ++p) {
        body.current[p].position = body.current[p].position + by;
        body.next[p].position = body.next[p].position + by;
    }
}

// The loose hair trails behind the flying head, falls and lies on the
// ground, all in the head's own frame.
void StepHairWithHead(Fighter* f, float dt) {
    const Vec3 trail = InverseRotateVector(f->headMatrix, f->headVelocity * -dt);
    const Vec3 up = InverseRotateVector(f->headMatrix, Vec3(0, 1, 0));
    ForEachHairBody(f, [&](SoftBody& body) {
        for (int p = 0; p < body.pointCount; ++p)
            if (!body.current[p].pinned) body.current[p].position = body.current[p].position + trail;
        body.groundNormal = up;
        body.groundOffset = f->headPosition.y - kHairBelowGround;
        body.gravity = up * -kHairGravity;
    });
}

}  // namespace

void SeverHead(Fighter* f) {
    if (f == nullptr || f->head == nullptr || f->head->vertexCount == 0) return;
    PartMesh& head = *f->head;
    // The head's middle in model space, as it is posed now.
    Vec3 middle;
    for (int v = 0; v < head.vertexCount; ++v) {
        const float* p = head.vertices[v].position;
        middle = middle + Vec3(p[0], p[1], p[2]);
    }
    middle = middle * (1.0 / head.vertexCount);
    for (int v = 0; v < head.vertexCount; ++v) {
        float* p = head.vertices[v].position;
        p[0] -= middle.x, p[1] -= middle.y, p[2] -= middle.z;
    }
    // The hair moves with it; from now on it rides on the head's own frame
    // (the pose update lends it to the joints the hair hangs from), which
    // at the cut is the body's, so the hair goes on from where it was.
    ForEachHairBody(f, [&](SoftBody& body) { ShiftHair(body, middle * -1.0); });
    f->headPosition = RotateVector(f->orientation, middle) + f->position;
    f->headMatrix = f->orientation;
    f->headVelocity = Vec3(float(Rand() % 50 - 25) * 0.1f, kLaunchSpeed, float(Rand() % 50 - 25) * 0.1f);
    const float sx = RandomDegrees(80), sy = RandomDegrees(80), sz = RandomDegrees(80);
    f->headSpin = Vec3(sx, sy, sz);
}

void UpdateSeveredHead(Fighter* f) {
    if (f == nullptr || !f->headSevered) return;
    const float dt = float(scaledDelta);
    const Vec3 before = f->headPosition;
    f->headPosition = f->headPosition + f->headVelocity * dt;
    // Off the arena's edge it comes back with half its speed across, from
    // where it met the edge: left outside, it would turn back and forth
    // there every frame and could come to rest beyond the edge.
    if (!IsInsideArena(f->headPosition.x, f->headPosition.y, f->headPosition.z)) {
        f->headPosition.x = before.x;
        f->headPosition.z = before.z;
        f->headVelocity.x *= kEdgeBounce;
        f->headVelocity.z *= kEdgeBounce;
    }
    StepHairWithHead(f, dt);
    f->headVelocity.y -= dt * kGravity;
    if (f->headPosition.y < kRestHeight) {
        f->headVelocity.y = -kBounce * f->headVelocity.y;
        f->headPosition.y = kRestHeight;
        if (f->headVelocity.y < kStopSpeed && f->headVelocity.y > -kStopSpeed) f->headVelocity = Vec3();
        // Each touch of the ground sets it spinning anew.
        f->headSpin.z = RandomDegrees(180);
        f->headSpin.y = RandomDegrees(180);
        f->headSpin.x = RandomDegrees(180);
        if (f->headVelocity.y < kStopSpeed) f->headVelocity.y = 0;
    }
    if (f->headPosition.y > kTumbleHeight)
        f->headMatrix = Multiply(f->headMatrix, MatrixFromEuler(dt * f->headSpin.x, dt * f->headSpin.y, dt * f->headSpin.z));
}

void UpdateBloodSpurts(Fighter* f) {
    if (f == nullptr || !f->headSevered || !IsDying(f->move) || f->jointPositions == nullptr) return;
    f->spurtTimer -= float(scaledDelta);
    if (f->spurtTimer < -kSpurtLength) {
        f->spurtTimer = kSpurtPause;
        return;
    }
    if (f->spurtTimer >= 0 || gameTimeScale <= 0) return;
    // From the stump on the body, along the neck.
    const Vec3 stump = f->jointPositions[JointHead];
    const Vec3 along = (stump - f->jointPositions[JointNeck]) * kSpurtSpeed;
    SpawnParticles(stump.x, stump.y, stump.z, along.x, along.y, along.z, Rand() % 4 + 2, ParticleBlood);
}
