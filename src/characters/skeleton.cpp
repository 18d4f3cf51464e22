// The shared animation skeletons: joint hierarchy, bind pose and keyframes
// copied out of a skeleton model of the program, with every rotation key
// turned into a quaternion once so that playback only interpolates.
#include <cstring>

#include "assets/ms3d_model.h"
#include "characters/allocation.h"
#include "characters/character.h"
#include "math/quaternion.h"
#include "core/error_report.h"

// The whole key is copied first and its time then overwritten, so 0.25 in the file becomes 250 in
// the copy. The file's keys keep their seconds; times from the two must not be mixed.
static bool CopyKeys(Ms3dKeyframe*& out, const Ms3dKeyframe* keys, int count) {
    if (!AllocateArray(out, count)) return false;
    for (int k = 0; k < count; ++k) {
        out[k] = keys[k];
        out[k].time = static_cast<float>(keys[k].time * 1000.0);  // seconds to milliseconds
    }
    return true;
}

// A false return leaves the arrays made so far attached to the joint; nothing is released here.
static bool CopyJoint(SkeletonJoint& joint, const Ms3dJoint& file, const JointState& state) {
    joint.flags = state.flags;
    joint.parent = state.parent;
    joint.relative = state.relative;
    joint.absolute = state.absolute;
    joint.rotation = state.rotation;
    joint.position = state.position;
    joint.bindQuaternion = QuaternionFromEuler(joint.rotation.x, joint.rotation.y, joint.rotation.z);
    joint.bindMatrix = MatrixFromQuaternion(joint.bindQuaternion);
    // The translation goes in last because the assignment above replaces the whole matrix.
    SetTranslation(joint.bindMatrix, joint.position.x, joint.position.y, joint.position.z);
    joint.rotationKeyCount = file.rotationKeyCount;
    joint.translationKeyCount = file.translationKeyCount;
    if (!CopyKeys(joint.rotationKeys, file.rotationKeys, file.rotationKeyCount)) return false;
    if (!CopyKeys(joint.translationKeys, file.translationKeys, file.translationKeyCount)) return false;
    if (!AllocateArray(joint.keyQuaternions, joint.rotationKeyCount)) return false;
    // Key angles are multiplied by 57.29578, the degrees in one radian: 0.5 goes in as about
    // 28.65. The bind rotation above is passed on unscaled.
    for (int k = 0; k < joint.rotationKeyCount; ++k) {
        const float* v = joint.rotationKeys[k].value;
        joint.keyQuaternions[k] = QuaternionFromEuler(static_cast<float>(v[0] * 57.29578),
                                                      static_cast<float>(v[1] * 57.29578),
                                                      static_cast<float>(v[2] * 57.29578));
    }
    return true;
}

// The model is local and gone on return, so everything the skeleton keeps is copied out of it. A
// failure while joints are copied leaves the skeleton partly filled.
bool BuildSkeleton(CharacterSkeleton& skeleton, int modelId, float scale) {
    Ms3dModel model;
    if (!model.Load(PlatformProgramModule(), modelId)) return false;
    model.Scale(scale);
    model.PrepareSkeleton();

    // Drawing and the fight address joints up to the sword tip, and clip
    // times divide by the frame rate: a skeleton short of either is unusable.
    if (model.jointCount < kSkeletonJointCount || !(model.framesPerSecond > 0) || !model.jointStates) {
        // The frame rate is tested as not greater than zero, which refuses NaN as well as zero and
        // negative rates.
        ShowError(kErrorTruncatedMs3d);
        return false;
    }

    skeleton.jointCount = model.jointCount;
    skeleton.totalFrames = model.totalFrames;
    skeleton.framesPerSecond = model.framesPerSecond;
    skeleton.totalTime = model.totalTime;
    if (!AllocateArray(skeleton.joints, skeleton.jointCount)) {
        // Keeps the count in step with the missing array, so that loops over the joints do
        // nothing.
        skeleton.jointCount = 0;
        ShowError(kErrorAllocation);
        return false;
    }
    for (int j = 0; j < skeleton.jointCount; ++j) {
        if (!CopyJoint(skeleton.joints[j], model.joints[j], model.jointStates[j])) {
            ShowError(kErrorAllocation);
            return false;
        }
    }
    return true;
}

// The key arrays hang from the joints, so they go before the joint array itself.
void FreeSkeleton(CharacterSkeleton& skeleton) {
    for (int j = 0; j < skeleton.jointCount && skeleton.joints; ++j) {
        SkeletonJoint& joint = skeleton.joints[j];
        FreeArray(joint.rotationKeys);
        FreeArray(joint.translationKeys);
        FreeArray(joint.keyQuaternions);
    }
    FreeArray(skeleton.joints);
    skeleton = CharacterSkeleton();
}
