// Skeletal animation and the per-frame pose update of a character: clip
// control, the keyframe advance with its blend-in, the blink, the joint
// matrices and the skinning of the part meshes.
//
// Times are milliseconds of animation time; a frame's step `dt` is seconds
// of scaled game time, so slow motion slows animation and physics alike.
#pragma once

#include <cstdint>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vec3.h"

class CharacterModel;
struct PartMesh;

struct JointPose {
    int32_t parent = -1;
    uint8_t flags = 0;
    Vec3 animTranslation;
    Matrix4 relative;
    Matrix4 absolute;
    int32_t translationCursor = 0;
    int32_t rotationCursor = 0;
    int32_t lastRotationKey = -1;
    Quaternion animQuaternion;
    Matrix4 animMatrix;
    Quaternion blendFromQuaternion;
    Vec3 blendFromTranslation;
};

// Starts the clip firstFrame..lastFrame at timeScale animation milliseconds
// per second; blendIn first eases from the current pose to the clip's start.
void SetAnimation(CharacterModel& model, double firstFrame, double lastFrame, double timeScale, bool loop,
                  bool blendIn);
void RestartAnimation(CharacterModel& model);
void AdvanceAnimation(CharacterModel& model, double dt);
void UpdateBlink(CharacterModel& model, double dt);
// Overrides the four eyelid joints with the blink angle.
void ApplyEyelids(CharacterModel& model);
void UpdatePoseMatrices(CharacterModel& model);

// Carry a part mesh out of model space and back in. SkinMesh rebuilds the
// model-space data from the mesh's joint-space copy, so UnskinMesh has
// nothing left to undo for a mesh that keeps one.
void UnskinMesh(PartMesh& mesh, const JointPose* poses);
void SkinMesh(PartMesh& mesh, const JointPose* poses);

// The complete per-frame update by dt seconds of game time; the second
// form steps by the frame clock's scaledDelta.
void UpdatePose(CharacterModel& model, double dt);
void UpdatePose(CharacterModel& model);

// The soft-body parts of the update, for callers that run their own
// variant of it (the fight's severed head).
constexpr int kColliderCount = 10;
void GatherColliders(const CharacterModel& model, Vec3 colliders[kColliderCount]);
void MeshSoftBodiesToJointSpace(PartMesh& mesh, const JointPose* poses, bool moveAll);
void StepMeshSoftBodies(PartMesh& mesh, const JointPose* poses, bool moveAll, const Vec3* colliders,
                        int colliderCount, double dt);
void ChestSoftBodiesToJointSpace(CharacterModel& model);
void StepChestSoftBodies(CharacterModel& model, double dt);
