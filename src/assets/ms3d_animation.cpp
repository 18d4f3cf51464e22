// Keyframe playback of an Ms3dModel: the clip clock and, per joint, the
// animated translation and rotation found by forward-only key cursors.
#include "assets/keyframes.h"
#include "assets/ms3d_model.h"

namespace {

// Key angles are stored in radians; the quaternion path takes degrees.
Vec3 KeyDegrees(const Ms3dKeyframe& key) { return KeyValue(key) * kRadiansToDegrees; }

void HoldRotationKey(JointState& state, const Ms3dKeyframe& key) {
    state.animRotation = KeyDegrees(key);
    state.animQuaternion = QuaternionFromEuler(state.animRotation.x, state.animRotation.y, state.animRotation.z);
    state.animMatrix = MatrixFromQuaternion(state.animQuaternion);
}

// A joint without translation keys keeps its translation.
void AnimateTranslation(JointState& state, float time) {
    const int count = state.translationKeyCount;
    if (count == 0) return;
    const Ms3dKeyframe* keys = state.translationKeys;
    int i = AdvanceKeyCursor(keys, count, state.translationCursor, time);
    state.translationCursor = i;
    if (i == 0) {
        state.animTranslation = KeyValue(keys[0]);
    } else if (i == count) {
        state.animTranslation = KeyValue(keys[count - 1]);
    } else {
        Vec3 from = KeyValue(keys[i - 1]);
        state.animTranslation = from + (KeyValue(keys[i]) - from) * KeyFraction(keys, i, time);
    }
}

// Before the first and after the last key the key is held; it is rebuilt
// only when the held key changes.
void AnimateRotation(JointState& state, float time) {
    const int count = state.rotationKeyCount;
    if (count == 0) return;
    const Ms3dKeyframe* keys = state.rotationKeys;
    int i = AdvanceKeyCursor(keys, count, state.rotationCursor, time);
    state.rotationCursor = i;
    if (i == 0) {
        if (state.lastRotationKey != 0) HoldRotationKey(state, keys[0]);
    } else if (i == count) {
        if (state.lastRotationKey != count) HoldRotationKey(state, keys[count - 1]);
    } else {
        Vec3 a = KeyDegrees(keys[i - 1]);
        Vec3 b = KeyDegrees(keys[i]);
        state.animQuaternion = Slerp(QuaternionFromEuler(a.x, a.y, a.z), QuaternionFromEuler(b.x, b.y, b.z),
                                     KeyFraction(keys, i, time));
        state.animMatrix = MatrixFromQuaternion(state.animQuaternion);
    }
    state.lastRotationKey = i;
}

}  // namespace

void Ms3dModel::SetClip(float firstFrame, float lastFrame, float clipTimeScale, bool clipLoops) {
    clipStart = static_cast<float>(firstFrame * 1000.0 / framesPerSecond);
    clipEnd = static_cast<float>(lastFrame * 1000.0 / framesPerSecond);
    timeScale = clipTimeScale;
    loop = clipLoops;
    RestartClip();
}

// The time that ran past the clip's end is dropped, so a loop always starts
// exactly at its first frame.
void Ms3dModel::RestartClip() {
    currentTime = clipStart;
    if (jointStates == nullptr) return;
    for (int j = 0; j < jointCount; ++j) {
        jointStates[j].translationCursor = 0;
        jointStates[j].rotationCursor = 0;
    }
}

// dt is the frame's scaled game time in seconds. A finished clip holds its
// last pose; the caller updates the joint matrices afterwards.
void Ms3dModel::AdvanceAnimation(double dt) {
    if (currentTime >= clipEnd) return;
    currentTime = static_cast<float>(currentTime + timeScale * dt);
    if (currentTime >= clipEnd) {
        if (loop)
            RestartClip();
        else
            currentTime = clipEnd;
    }
    if (jointStates == nullptr) return;
    for (int j = 0; j < jointCount; ++j) {
        JointState& state = jointStates[j];
        if (state.rotationKeyCount == 0 && state.translationKeyCount == 0) continue;
        AnimateTranslation(state, currentTime);
        AnimateRotation(state, currentTime);
    }
}
