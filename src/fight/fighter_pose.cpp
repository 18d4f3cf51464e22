// A fighter's per-frame pose: the character's pose update, with the eyes
// of a falling fighter half closing instead of blinking, then the world
// positions of every joint and the weapon's strike segment, and with high
// shadow detail the planes of the body's triangles.
#include <initializer_list>

#include "characters/pose.h"
#include "characters/shadow_faces.h"
#include "characters/soft_body.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "core/frame_clock.h"

namespace {

constexpr float kDyingEyelidAngle = 30;  // degrees: half closed

void StepDyingEyelids(Fighter* f, double dt) {
    f->eyelidAngle = static_cast<float>(f->eyelidAngle + (kDyingEyelidAngle - f->eyelidAngle) * dt);
}

// The severed head's hair hangs from the flying head: while its bodies are
// carried, the joints they ride on stand for the head's own frame, in
// which the head mesh keeps its vertices.
constexpr int kMostHairJoints = 4;
struct LentJoints {
    int joint[kMostHairJoints];
    Matrix4 saved[kMostHairJoints];
    int count = 0;
};

bool Lent(const LentJoints& lent, int joint) {
    for (int i = 0; i < lent.count; ++i)
        if (lent.joint[i] == joint) return true;
    return false;
}

LentJoints LendHeadFrame(Fighter* f) {
    LentJoints lent;
    for (int k = 0; k < f->head->softJointCount && lent.count < kMostHairJoints; ++k) {
        const SoftBody* body = f->head->softJoints[k].body;
        if (!body || body->referenceJoint < 0 || Lent(lent, body->referenceJoint)) continue;
        lent.joint[lent.count] = body->referenceJoint;
        lent.saved[lent.count++] = f->poses[body->referenceJoint].absolute;
        f->poses[body->referenceJoint].absolute = f->headMatrix;
    }
    return lent;
}

void ReturnJoints(Fighter* f, const LentJoints& lent) {
    for (int i = 0; i < lent.count; ++i) f->poses[lent.joint[i]].absolute = lent.saved[i];
}

void SeveredHairToJointSpace(Fighter* f) {
    const LentJoints lent = LendHeadFrame(f);
    MeshSoftBodiesToJointSpace(*f->head, f->poses, false);
    ReturnJoints(f, lent);
}

// Away from the body there is nothing for the hair to collide with.
void StepSeveredHair(Fighter* f, double dt) {
    const LentJoints lent = LendHeadFrame(f);
    StepMeshSoftBodies(*f->head, f->poses, false, nullptr, 0, dt);
    ReturnJoints(f, lent);
}

// The character's pose update, step by step, so that the blink can give
// way to the fallen fighter's eyelids.
void UpdateCharacterPose(Fighter* f, double dt) {
    // A severed head keeps the shape it had when it was cut, in its own
    // frame: it is no longer skinned with the body, and its hair swings
    // from it rather than from the body's joints.
    const bool severed = f->headSevered && f->head;
    PartMesh* bodyParts[3] = {f->bottom, f->top, severed ? nullptr : f->head};
    for (PartMesh* mesh : bodyParts)
        if (mesh) UnskinMesh(*mesh, f->poses);
    ChestSoftBodiesToJointSpace(*f);
    for (PartMesh* mesh : bodyParts)
        if (mesh) MeshSoftBodiesToJointSpace(*mesh, f->poses, f->softBodySnap);
    if (severed) SeveredHairToJointSpace(f);

    AdvanceAnimation(*f, dt);
    if (IsDying(f->move))
        StepDyingEyelids(f, dt);
    else
        UpdateBlink(*f, dt);
    ApplyEyelids(*f);
    UpdatePoseMatrices(*f);

    for (PartMesh* mesh : bodyParts)
        if (mesh) SkinMesh(*mesh, f->poses);
    StepChestSoftBodies(*f, dt);

    Vec3 colliders[kColliderCount];
    GatherColliders(*f, colliders);
    for (PartMesh* mesh : bodyParts)
        if (mesh) StepMeshSoftBodies(*mesh, f->poses, f->softBodySnap, colliders, kColliderCount, dt);
    if (severed) StepSeveredHair(f, dt);
}

}  // namespace

void UpdateFighterPose(Fighter* f) {
    if (!f || !f->skeleton || !f->poses || !f->jointPositions) return;
    UpdateCharacterPose(f, scaledDelta);
    const int joints = f->skeleton->jointCount;
    for (int j = 0; j < joints && j < f->jointPositionCount; ++j)
        f->jointPositions[j] = RotateVector(f->orientation, MatrixTranslation(f->poses[j].absolute)) + f->position;
    f->weaponSegment[0] = f->jointPositions[JointHeldR];
    f->weaponSegment[1] = f->jointPositions[JointTip];
    f->softBodySnap = false;
    // The stencil shadows need the posed triangles' planes.
    if (settings.shadowDetail == ShadowHigh)
        for (PartMesh* mesh : {f->top, f->bottom, f->head})
            if (mesh) UpdateShadowPlanes(*mesh);
}
