// The complete per-frame pose update of a character: out of model space,
// soft bodies into joint space, animation and blink, new matrices, back
// into model space, then the soft bodies simulated and applied.
#include "characters/character.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "core/frame_clock.h"

namespace {

// Joints whose positions push the hair away: neck, spine, upper and lower arms.
constexpr int kColliderJoints[kColliderCount] = {15, 10, 11, 12, 13, 14, 17, 18, 19, 20};

// One simulation step for a body that is in joint space on entry. The poses must already be the
// new ones, so the body is carried along with its joints before it is pushed and stepped. The mesh
// must be skinned by then, because the result is written into its model-space data and the normals
// are recomputed after that.
void StepBody(SoftBody& body, PartMesh& mesh, const JointPose* poses, bool moveAll, const Vec3* colliders,
              int colliderCount, double dt) {
    SoftBodyToModelSpace(body, poses, moveAll);
    if (colliders) PushSoftBodyFromColliders(body, colliders, colliderCount);
    StepSoftBodyBy(body, dt);
    DeformWithSoftBody(body);
    ApplySoftBodyToMesh(body, mesh);
    RecomputeSoftBodyNormals(body, mesh);
}

}  // namespace

// Reads the absolute matrices, so it must run after UpdatePoseMatrices to give this frame's
// positions. Entry c belongs to kColliderJoints[c]: colliders[0] is the position of joint 15.
void GatherColliders(const CharacterModel& model, Vec3 colliders[kColliderCount]) {
    for (int c = 0; c < kColliderCount; ++c) colliders[c] = MatrixTranslation(model.poses[kColliderJoints[c]].absolute);
}

void MeshSoftBodiesToJointSpace(PartMesh& mesh, const JointPose* poses, bool moveAll) {
    for (int k = 0; k < mesh.softJointCount; ++k)
        if (mesh.softJoints[k].body) SoftBodyToJointSpace(*mesh.softJoints[k].body, poses, moveAll);
}

void StepMeshSoftBodies(PartMesh& mesh, const JointPose* poses, bool moveAll, const Vec3* colliders,
                        int colliderCount, double dt) {
    for (int k = 0; k < mesh.softJointCount; ++k)
        if (mesh.softJoints[k].body)
            StepBody(*mesh.softJoints[k].body, mesh, poses, moveAll, colliders, colliderCount, dt);
}

void ChestSoftBodiesToJointSpace(CharacterModel& model) {
    if (model.chestLeft) SoftBodyToJointSpace(*model.chestLeft, model.poses, model.softBodySnap);
    if (model.chestRight) SoftBodyToJointSpace(*model.chestRight, model.poses, model.softBodySnap);
}

void StepChestSoftBodies(CharacterModel& model, double dt) {
    if (!model.top) return;
    // Null colliders make StepBody skip the push, so the neck, spine and arm joints do not
    // displace these bodies.
    if (model.chestLeft) StepBody(*model.chestLeft, *model.top, model.poses, model.softBodySnap, nullptr, 0, dt);
    if (model.chestRight) StepBody(*model.chestRight, *model.top, model.poses, model.softBodySnap, nullptr, 0, dt);
}

void UpdatePose(CharacterModel& model, double dt) {
    if (!model.skeleton || !model.poses) return;
    PartMesh* bodyParts[3] = {model.bottom, model.top, model.head};

    for (PartMesh* mesh : bodyParts)
        if (mesh) UnskinMesh(*mesh, model.poses);
    // Soft bodies leave model space through the old matrices, which UpdatePoseMatrices replaces
    // below. Converted any later, they would be taken back with the same matrices and miss the
    // joints' motion.
    ChestSoftBodiesToJointSpace(model);
    for (PartMesh* mesh : bodyParts)
        if (mesh) MeshSoftBodiesToJointSpace(*mesh, model.poses, model.softBodySnap);

    AdvanceAnimation(model, dt);
    UpdateBlink(model, dt);
    // The eyelid override has to follow the clip's advance and precede the matrices, or the blink
    // would not reach the skinned mesh.
    ApplyEyelids(model);
    UpdatePoseMatrices(model);

    // Skinning starts again from the joint-space copy, which discards last frame's soft
    // deformation; the soft bodies therefore come after it.
    for (PartMesh* mesh : bodyParts)
        if (mesh) SkinMesh(*mesh, model.poses);
    StepChestSoftBodies(model, dt);

    Vec3 colliders[kColliderCount];
    GatherColliders(model, colliders);
    for (PartMesh* mesh : bodyParts)
        if (mesh) StepMeshSoftBodies(*mesh, model.poses, model.softBodySnap, colliders, kColliderCount, dt);
}

void UpdatePose(CharacterModel& model) { UpdatePose(model, scaledDelta); }
