// A fighter's per-frame pose: the character's pose update, with the eyes
// of a falling fighter half closing instead of blinking, then the world
// positions of every joint and the weapon's strike segment, and with high
// shadow detail the planes of the body's triangles.
#include <initializer_list>

#include "characters/pose.h"
#include "characters/shadow_faces.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "core/frame_clock.h"

namespace {

constexpr float kDyingEyelidAngle = 30;  // degrees: half closed

void StepDyingEyelids(Fighter* f, double dt) {
    f->eyelidAngle = static_cast<float>(f->eyelidAngle + (kDyingEyelidAngle - f->eyelidAngle) * dt);
}

// The character's pose update, step by step, so that the blink can give
// way to the fallen fighter's eyelids.
void UpdateCharacterPose(Fighter* f, double dt) {
    // A severed head keeps the shape it had when it was cut, in its own
    // frame: it is neither skinned nor swung with the body any more.
    PartMesh* bodyParts[3] = {f->bottom, f->top, f->headSevered ? nullptr : f->head};
    for (PartMesh* mesh : bodyParts)
        if (mesh) UnskinMesh(*mesh, f->poses);
    ChestSoftBodiesToJointSpace(*f);
    for (PartMesh* mesh : bodyParts)
        if (mesh) MeshSoftBodiesToJointSpace(*mesh, f->poses, f->softBodySnap);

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
