/*
 * Makes small meshes and skeletons by hand, so that tests can work out the expected numbers
 * without asset files. The arrays are allocated here and belong to the returned or attached
 * object; the tests release box meshes with FreePartMesh.
 */
#include "test_meshes.h"

#include "characters/allocation.h"
#include "characters/pose.h"
#include "math/quaternion.h"

PartMesh MakeBoxMesh(const std::vector<BoxSpec>& boxes, int partJointCount) {
    // Corner numbers are bit masks: bit 0 picks maximum x, bit 1 maximum y, bit 2 maximum z, so 3
    // is (max, max, min). Each quad runs counter-clockwise seen from outside, which makes the
    // computed planes face outwards.
    static const int kFaces[6][4] = {{3, 7, 5, 1}, {6, 2, 0, 4}, {6, 7, 3, 2}, {0, 1, 5, 4}, {2, 3, 1, 0}, {7, 6, 4, 5}};
    PartMesh mesh;
    mesh.vertexCount = static_cast<uint16_t>(boxes.size() * 8);
    mesh.triangleCount = static_cast<uint16_t>(boxes.size() * 12);
    AllocateArray(mesh.vertices, mesh.vertexCount);
    AllocateArray(mesh.triangles, mesh.triangleCount);
    mesh.jointCount = partJointCount;
    AllocateArray(mesh.jointParents, partJointCount);
    for (int j = 0; j < partJointCount; ++j) mesh.jointParents[j] = j < 56 ? 0 : 16;
    int t = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
        const BoxSpec& box = boxes[b];
        for (int c = 0; c < 8; ++c) {
            Ms3dVertex& v = mesh.vertices[b * 8 + c];
            v.jointIndex = static_cast<int8_t>(box.joint);
            v.position[0] = (c & 1) ? box.max.x : box.min.x;
            v.position[1] = (c & 2) ? box.max.y : box.min.y;
            v.position[2] = (c & 4) ? box.max.z : box.min.z;
        }
        for (const auto& q : kFaces) {
            // Splits the quad along its first diagonal: {3, 7, 5, 1} gives (3, 7, 5) and (3, 5,
            // 1), shifted by 8 for each earlier box.
            const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (const auto& tri : tris) {
                Ms3dTriangle& triangle = mesh.triangles[t++];
                for (int c = 0; c < 3; ++c) {
                    triangle.vertexIndices[c] = static_cast<uint16_t>(b * 8 + tri[c]);
                    // Points up whatever the face, so these normals say nothing about the box's
                    // shape.
                    triangle.normals[c][1] = 1;
                }
            }
        }
    }
    return mesh;
}

CharacterSkeleton MakeTestSkeleton(int jointCount) {
    CharacterSkeleton skeleton;
    skeleton.jointCount = jointCount;
    skeleton.framesPerSecond = 24;
    skeleton.totalFrames = 48;
    // In milliseconds: 48 frames at 24 per second last 2 seconds.
    skeleton.totalTime = 2000;
    AllocateArray(skeleton.joints, jointCount);
    for (int j = 0; j < jointCount; ++j) {
        SkeletonJoint& joint = skeleton.joints[j];
        joint.parent = j == 0 ? -1 : j == 45 ? 44 : j == 48 ? 47 : 0;
        joint.position = Vec3(0, j == 0 ? 0.0f : 0.1f, 0);
        joint.bindQuaternion = QuaternionFromEuler(0, 0, 0);
        joint.bindMatrix = MatrixFromQuaternion(joint.bindQuaternion);
        SetTranslation(joint.bindMatrix, joint.position.x, joint.position.y, joint.position.z);
    }
    // Joint 1 carries all the keys, so jointCount must be at least 2.
    SkeletonJoint& animated = skeleton.joints[1];
    animated.rotationKeyCount = 3;
    AllocateArray(animated.rotationKeys, 3);
    AllocateArray(animated.keyQuaternions, 3);
    const float angles[3] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        animated.rotationKeys[k] = {500.0f * k, {0, 0, angles[k]}};
        // The key holds radians and the quaternion is built from degrees: 1 becomes 57.29578.
        animated.keyQuaternions[k] = QuaternionFromEuler(0, 0, static_cast<float>(angles[k] * 57.29578));
    }
    animated.translationKeyCount = 2;
    AllocateArray(animated.translationKeys, 2);
    animated.translationKeys[0] = {0, {0, 0, 0}};
    animated.translationKeys[1] = {1000, {0, 10, 0}};
    return skeleton;
}

// The model keeps a pointer to the skeleton, which must therefore outlive its use there.
void AttachSkeleton(CharacterModel& model, CharacterSkeleton& skeleton) {
    model.skeleton = &skeleton;
    AllocateArray(model.poses, skeleton.jointCount);
    for (int j = 0; j < skeleton.jointCount; ++j) {
        model.poses[j].parent = skeleton.joints[j].parent;
        model.poses[j].flags = skeleton.joints[j].flags;
    }
}
