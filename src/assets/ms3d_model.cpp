// Ms3dModel: construction and release, scaling, and the skeleton set-up
// that moves a loaded model between model space and joint space.
#include "assets/ms3d_model.h"

#include <cstring>
#include <new>

#include "core/error_report.h"

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

Vec3 ToVec3(const float* v) { return Vec3(v[0], v[1], v[2]); }

void StoreVec3(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Parent names are compared byte for byte over the whole 32-byte field,
// case-sensitive; the first joint of that name wins.
int FindJointByName(const Ms3dJoint* joints, int count, const char* name) {
    for (int k = 0; k < count; ++k)
        if (std::strncmp(joints[k].name, name, sizeof joints[k].name) == 0) return k;
    return -1;
}

// A joint state's copy of a key list, with times turned into milliseconds.
// False when the copy could not be allocated.
bool CopyKeysToMilliseconds(Ms3dKeyframe*& out, const Ms3dKeyframe* keys, int count) {
    out = nullptr;
    if (count == 0) return true;
    out = new (std::nothrow) Ms3dKeyframe[count];
    if (out == nullptr) return false;
    for (int k = 0; k < count; ++k) {
        out[k] = keys[k];
        out[k].time = static_cast<float>(keys[k].time * 1000.0);
    }
    return true;
}

void FreeJointStates(Ms3dModel& model) {
    if (model.jointStates == nullptr) return;
    for (int j = 0; j < model.jointCount; ++j) {
        delete[] model.jointStates[j].rotationKeys;
        delete[] model.jointStates[j].translationKeys;
    }
    delete[] model.jointStates;
    model.jointStates = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifetime
// ---------------------------------------------------------------------------

Ms3dModel::Ms3dModel() = default;

Ms3dModel::~Ms3dModel() { Clear(); }

// Frees in the documented order: vertices, triangles, groups, materials,
// joints, joint states.
void Ms3dModel::Clear() {
    delete[] vertices;
    delete[] triangles;
    for (int g = 0; g < groupCount && groups != nullptr; ++g) delete[] groups[g].triangleIndices;
    delete[] groups;
    delete[] materials;
    for (int j = 0; j < jointCount && joints != nullptr; ++j) {
        delete[] joints[j].rotationKeys;
        delete[] joints[j].translationKeys;
    }
    delete[] joints;
    joints = nullptr;
    FreeJointStates(*this);  // sized by jointCount, so before the counts go

    vertexCount = triangleCount = groupCount = materialCount = jointCount = 0;
    vertices = nullptr;
    triangles = nullptr;
    groups = nullptr;
    materials = nullptr;
    totalFrames = 0;
    framesPerSecond = 0;
    totalTime = 0;
    currentTime = 0;
    loop = true;
    timeScale = 1000;
    clipStart = 0;
    clipEnd = 0;
}

// ---------------------------------------------------------------------------
// Scaling and skeleton set-up
// ---------------------------------------------------------------------------

// Positions only: rotations, key times and normals keep their values. Runs
// before SetupJoints, which copies positions and keys into the joint states.
void Ms3dModel::Scale(float factor) {
    for (int v = 0; v < vertexCount; ++v)
        for (float& c : vertices[v].position) c *= factor;
    for (int j = 0; j < jointCount; ++j) {
        Ms3dJoint& joint = joints[j];
        for (float& c : joint.position) c *= factor;
        for (int k = 0; k < joint.translationKeyCount; ++k)
            for (float& c : joint.translationKeys[k].value) c *= factor;
    }
}

void Ms3dModel::PrepareSkeleton() {
    if (jointCount == 0) return;
    SetupJoints();
    UpdateJointMatrices();
    ToJointSpace();
}

void Ms3dModel::SetupJoints() {
    FreeJointStates(*this);
    if (jointCount == 0) return;
    jointStates = new (std::nothrow) JointState[jointCount];
    if (jointStates == nullptr) {
        ShowError(kErrorMs3dNoMemory);
        return;
    }
    for (int j = 0; j < jointCount; ++j) {
        Ms3dJoint& joint = joints[j];
        JointState& state = jointStates[j];
        // From here on the joint's rotation is in degrees, like every angle
        // of the program.
        for (float& angle : joint.rotation) angle = static_cast<float>(angle * kRadiansToDegrees);
        state.flags = joint.flags;
        state.rotation = ToVec3(joint.rotation);
        state.position = ToVec3(joint.position);
        state.animRotation = Vec3();
        state.animTranslation = Vec3();
        state.parent = joint.parentName[0] == '\0' ? -1 : FindJointByName(joints, jointCount, joint.parentName);

        bool copied = CopyKeysToMilliseconds(state.rotationKeys, joint.rotationKeys, joint.rotationKeyCount) &&
                      CopyKeysToMilliseconds(state.translationKeys, joint.translationKeys, joint.translationKeyCount);
        if (!copied) {
            // The joint keeps its bind pose; the error ends the program.
            delete[] state.rotationKeys;
            delete[] state.translationKeys;
            state.rotationKeys = state.translationKeys = nullptr;
            ShowError(kErrorMs3dNoMemory);
            continue;
        }
        state.rotationKeyCount = joint.rotationKeyCount;
        state.translationKeyCount = joint.translationKeyCount;
    }
}

// Joints are processed in index order, so a parent listed after its child
// contributes last frame's matrix; the shipped models list parents first.
void Ms3dModel::UpdateJointMatrices() {
    if (jointStates == nullptr) return;
    for (int j = 0; j < jointCount; ++j) {
        JointState& state = jointStates[j];
        state.relative = MatrixFromQuaternion(QuaternionFromEuler(state.rotation.x, state.rotation.y, state.rotation.z));
        SetTranslation(state.relative, state.position.x, state.position.y, state.position.z);
        Matrix4 animated = state.animMatrix;
        SetTranslation(animated, state.animTranslation.x, state.animTranslation.y, state.animTranslation.z);
        state.relative = Multiply(state.relative, animated);
        state.absolute = state.parent >= 0 ? Multiply(jointStates[state.parent].absolute, state.relative) : state.relative;
    }
}

// Done once after the first matrix update, while the animated transforms are
// still identity, so each joint's absolute matrix is its bind pose.
void Ms3dModel::ToJointSpace() {
    if (jointStates == nullptr) return;
    for (int v = 0; v < vertexCount; ++v) {
        Ms3dVertex& vertex = vertices[v];
        if (vertex.jointIndex < 0) continue;
        const Matrix4& bind = jointStates[vertex.jointIndex].absolute;
        StoreVec3(vertex.position, InverseRotateVector(bind, SubtractTranslation(bind, ToVec3(vertex.position))));
    }
    for (int t = 0; t < triangleCount; ++t) {
        Ms3dTriangle& triangle = triangles[t];
        for (int c = 0; c < 3; ++c) {
            int joint = vertices[triangle.vertexIndices[c]].jointIndex;
            if (joint < 0) continue;
            StoreVec3(triangle.normals[c], InverseRotateVector(jointStates[joint].absolute, ToVec3(triangle.normals[c])));
        }
    }
}

void Ms3dModel::ToModelSpace() {
    if (jointStates == nullptr) return;
    for (int v = 0; v < vertexCount; ++v) {
        Ms3dVertex& vertex = vertices[v];
        if (vertex.jointIndex < 0) continue;
        const Matrix4& pose = jointStates[vertex.jointIndex].absolute;
        StoreVec3(vertex.position, AddTranslation(pose, RotateVector(pose, ToVec3(vertex.position))));
    }
    for (int t = 0; t < triangleCount; ++t) {
        Ms3dTriangle& triangle = triangles[t];
        for (int c = 0; c < 3; ++c) {
            int joint = vertices[triangle.vertexIndices[c]].jointIndex;
            if (joint < 0) continue;
            StoreVec3(triangle.normals[c], RotateVector(jointStates[joint].absolute, ToVec3(triangle.normals[c])));
        }
    }
}
