// Clip playback on the shared skeleton: starting and restarting clips, the
// per-frame advance (blending into a clip, or playing it with incremental
// key cursors), the blink, and the joint matrices.
#include "assets/keyframes.h"
#include "characters/character.h"
#include "characters/pose.h"
#include "math/random.h"

namespace {

constexpr float kBlinkClosedTime = 0.25f;  // seconds the lids take to shut
constexpr int kBlinkIntervalSteps = 60;    // next blink after 0 .. 5.9 s
constexpr float kBlinkIntervalStep = 0.1f;
constexpr float kEyelidClosedAngle = 45;   // degrees
constexpr float kEyelidSpeed = 15;         // per second


Vec3 Lerp(const Vec3& a, const Vec3& b, double u) { return a + (b - a) * u; }

// The first key at or after `time`, or the last key when all are earlier.
int KeyAtOrAfter(const Ms3dKeyframe* keys, int count, float time) {
    for (int k = 0; k < count; ++k)
        if (keys[k].time >= time) return k;
    return count - 1;
}

// a·b for the joint matrices, which are all affine (bottom row 0, 0, 0, 1):
// the terms Multiply would add for that row are zeros, so the same sums in
// the same order give the same values with half the work.
void MultiplyInto(const Matrix4& a, const Matrix4& b, Matrix4& r) {
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            r.m[i + 4 * j] = a.m[i] * b.m[4 * j] + a.m[i + 4] * b.m[1 + 4 * j] + a.m[i + 8] * b.m[2 + 4 * j];
    for (int i = 0; i < 3; ++i) r.m[i + 12] = a.m[i] * b.m[12] + a.m[i + 4] * b.m[13] + a.m[i + 8] * b.m[14] + a.m[i + 12];
    r.m[3] = r.m[7] = r.m[11] = 0;
    r.m[15] = 1;
}

void SetRotation(JointPose& pose, const Quaternion& q) {
    pose.animQuaternion = q;
    pose.animMatrix = MatrixFromQuaternion(q);
}

// The clock stands at clipStart while every joint eases from the pose it had
// when the clip was set towards the clip's first pose.
void AdvanceBlend(CharacterModel& model, double dt) {
    model.blend = static_cast<float>(model.blend + model.blendRate * dt);
    if (model.blend >= 1) {
        model.blending = false;
        model.blend = 1;
    }
    const CharacterSkeleton& skeleton = *model.skeleton;
    for (int j = 0; j < skeleton.jointCount; ++j) {
        const SkeletonJoint& joint = skeleton.joints[j];
        JointPose& pose = model.poses[j];
        if (joint.rotationKeyCount > 0) {
            const int k = KeyAtOrAfter(joint.rotationKeys, joint.rotationKeyCount, model.currentTime);
            SetRotation(pose, Slerp(pose.blendFromQuaternion, joint.keyQuaternions[k], model.blend));
        }
        if (joint.translationKeyCount > 0) {
            const int k = KeyAtOrAfter(joint.translationKeys, joint.translationKeyCount, model.currentTime);
            pose.animTranslation = Lerp(pose.blendFromTranslation, KeyValue(joint.translationKeys[k]), model.blend);
        }
    }
}

void PlayTranslation(const SkeletonJoint& joint, JointPose& pose, float time) {
    const int count = joint.translationKeyCount;
    if (count == 0) return;
    const Ms3dKeyframe* keys = joint.translationKeys;
    const int i = AdvanceKeyCursor(keys, count, pose.translationCursor, time);
    pose.translationCursor = i;
    if (i == 0)
        pose.animTranslation = KeyValue(keys[0]);
    else if (i < count)
        pose.animTranslation = Lerp(KeyValue(keys[i - 1]), KeyValue(keys[i]), KeyFraction(keys, i, time));
    else
        pose.animTranslation = KeyValue(keys[count - 1]);
}

void PlayRotation(const SkeletonJoint& joint, JointPose& pose, float time) {
    const int count = joint.rotationKeyCount;
    if (count == 0) return;
    const Ms3dKeyframe* keys = joint.rotationKeys;
    const int i = AdvanceKeyCursor(keys, count, pose.rotationCursor, time);
    pose.rotationCursor = i;
    if (i > 0 && i < count)
        SetRotation(pose, Slerp(joint.keyQuaternions[i - 1], joint.keyQuaternions[i], KeyFraction(keys, i, time)));
    else if (i == 0 && pose.lastRotationKey != 0)  // held keys are converted once
        SetRotation(pose, joint.keyQuaternions[0]);
    else if (i == count && pose.lastRotationKey != count)
        SetRotation(pose, joint.keyQuaternions[count - 1]);
    pose.lastRotationKey = i;
}

void AdvancePlay(CharacterModel& model, double dt) {
    if (model.currentTime >= model.clipEnd) return;  // a finished clip holds its pose
    model.currentTime = static_cast<float>(model.currentTime + model.timeScale * dt);
    if (model.currentTime >= model.clipEnd) {
        if (model.loop)
            RestartAnimation(model);
        else
            model.currentTime = model.clipEnd;
    }
    const CharacterSkeleton& skeleton = *model.skeleton;
    for (int j = 0; j < skeleton.jointCount; ++j) {
        const SkeletonJoint& joint = skeleton.joints[j];
        PlayTranslation(joint, model.poses[j], model.currentTime);
        PlayRotation(joint, model.poses[j], model.currentTime);
    }
}

}  // namespace

void SetAnimation(CharacterModel& model, double firstFrame, double lastFrame, double timeScale, bool loop,
                  bool blendIn) {
    if (!model.skeleton || !model.poses) return;
    const double fps = model.skeleton->framesPerSecond;
    model.clipStart = static_cast<float>(firstFrame * 1000 / fps);
    model.clipEnd = static_cast<float>(lastFrame * 1000 / fps);
    model.loop = loop;
    model.timeScale = static_cast<float>(timeScale);
    model.currentTime = model.clipStart;
    for (int j = 0; j < model.skeleton->jointCount; ++j) {
        JointPose& pose = model.poses[j];
        pose.translationCursor = 0;
        pose.rotationCursor = 0;
        pose.blendFromQuaternion = pose.animQuaternion;
        pose.blendFromTranslation = pose.animTranslation;
    }
    model.blend = 0;
    model.blending = blendIn;
}

void RestartAnimation(CharacterModel& model) {
    model.currentTime = model.clipStart;
    if (!model.skeleton || !model.poses) return;
    for (int j = 0; j < model.skeleton->jointCount; ++j) {
        model.poses[j].translationCursor = 0;
        model.poses[j].rotationCursor = 0;
    }
}

void AdvanceAnimation(CharacterModel& model, double dt) {
    if (!model.skeleton || !model.poses) return;
    if (model.blending)
        AdvanceBlend(model, dt);
    else
        AdvancePlay(model, dt);
}

void UpdateBlink(CharacterModel& model, double dt) {
    model.blinkTimer = static_cast<float>(model.blinkTimer - dt);
    if (model.blinkTimer < 0) {
        model.blinkClosing = !model.blinkClosing;
        model.blinkTimer = model.blinkClosing ? kBlinkClosedTime : (Rand() % kBlinkIntervalSteps) * kBlinkIntervalStep;
    }
    const float target = model.blinkClosing ? kEyelidClosedAngle : 0;
    model.eyelidAngle = static_cast<float>(model.eyelidAngle + (target - model.eyelidAngle) * dt * kEyelidSpeed);
}

void ApplyEyelids(CharacterModel& model) {
    if (!model.poses) return;
    // The lower lids hang from the upper ones, so twice the angle turns them
    // back past the head's frame by as much as the upper lids turn forward.
    const Matrix4 upper = MatrixFromEuler(-model.eyelidAngle, 0, 0);
    const Matrix4 lower = MatrixFromEuler(2 * model.eyelidAngle, 0, 0);
    model.poses[JointEyelidLeftUpper].animMatrix = upper;
    model.poses[JointEyelidRightUpper].animMatrix = upper;
    model.poses[JointEyelidLeftLower].animMatrix = lower;
    model.poses[JointEyelidRightLower].animMatrix = lower;
}

void UpdatePoseMatrices(CharacterModel& model) {
    if (!model.skeleton || !model.poses) return;
    const CharacterSkeleton& skeleton = *model.skeleton;
    for (int j = 0; j < skeleton.jointCount; ++j) {
        JointPose& pose = model.poses[j];
        Matrix4 animated = pose.animMatrix;
        SetTranslation(animated, pose.animTranslation.x, pose.animTranslation.y, pose.animTranslation.z);
        MultiplyInto(skeleton.joints[j].bindMatrix, animated, pose.relative);
        // Parents come first in the shipped skeletons; a later parent would
        // only give a stale matrix, never a read outside the array.
        if (pose.parent >= 0 && pose.parent < skeleton.jointCount)
            MultiplyInto(model.poses[pose.parent].absolute, pose.relative, pose.absolute);
        else
            pose.absolute = pose.relative;
    }
}
