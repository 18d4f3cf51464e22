// Keyframe playback of an Ms3dModel: the clip clock and, per joint, the
// animated translation and rotation found by forward-only key cursors.
#include "assets/ms3d_model.h"

namespace {

Vec3 KeyVector(const Ms3dKeyframe& key) { return Vec3(key.value[0], key.value[1], key.value[2]); }

// Key angles are stored in radians; the quaternion path takes degrees.
Vec3 KeyDegrees(const Ms3dKeyframe& key) { return KeyVector(key) * kRadiansToDegrees; }

// Moves the cursor to the first key whose time is not before `time`; count
// when every key is before it. The clock only runs forward within a clip, so
// in steady playback this is one or two comparisons.
int AdvanceCursor(const Ms3dKeyframe* keys, int count, int cursor, float time) {
    int i = cursor;
    while (i < count && keys[i].time < time) ++i;
    return i;
}

// Position of `time` between key i-1 and key i, 0 at the first and 1 at
// the second.
double Between(const Ms3dKeyframe* keys, int i, float time) {
    return (double(time) - keys[i - 1].time) / (double(keys[i].time) - keys[i - 1].time);
}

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
    int i = AdvanceCursor(keys, count, state.translationCursor, time);
    state.translationCursor = i;
    if (i == 0) {
        state.animTranslation = KeyVector(keys[0]);
    } else if (i == count) {
        state.animTranslation = KeyVector(keys[count - 1]);
    } else {
        Vec3 from = KeyVector(keys[i - 1]);
        state.animTranslation = from + (KeyVector(keys[i]) - from) * Between(keys, i, time);
    }
}

// Before the first and after the last key the key is held; it is rebuilt
// only when the held key changes.
void AnimateRotation(JointState& state, float time) {
    const int count = state.rotationKeyCount;
    if (count == 0) return;
    const Ms3dKeyframe* keys = state.rotationKeys;
    int i = AdvanceCursor(keys, count, state.rotationCursor, time);
    state.rotationCursor = i;
    if (i == 0) {
        if (state.lastRotationKey != 0) HoldRotationKey(state, keys[0]);
    } else if (i == count) {
        if (state.lastRotationKey != count) HoldRotationKey(state, keys[count - 1]);
    } else {
        Vec3 a = KeyDegrees(keys[i - 1]);
        Vec3 b = KeyDegrees(keys[i]);
        state.animQuaternion = Slerp(QuaternionFromEuler(a.x, a.y, a.z), QuaternionFromEuler(b.x, b.y, b.z),
                                     Between(keys, i, time));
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
