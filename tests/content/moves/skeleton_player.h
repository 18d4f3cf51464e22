// Plays the keys of a skeleton file the way the characters do: key
// cursors, slerp between the quaternions of neighbouring rotation keys,
// linear translation, each joint's bind matrix times its animated matrix.
// A fighter stands at a ground position turned by a yaw, as in a match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vec3.h"

struct PlayerKey {
    float time;  // milliseconds
    Vec3 value;  // rotation: radians; translation: world units
};

struct PlayerJoint {
    std::string name, parentName;
    int parent = -1;
    Matrix4 bind;
    std::vector<PlayerKey> rotationKeys, translationKeys;
    std::vector<Quaternion> keyQuaternions;
};

struct SkeletonFile {
    float framesPerSecond = 0;
    int totalFrames = 0;
    int vertexCount = 0;
    std::vector<PlayerJoint> joints;
};

// Reads the joint section of an MS3D image; positions are scaled by
// `scale`. False when the image is not a version 3 or 4 model.
bool ReadSkeletonFile(const std::vector<uint8_t>& bytes, float scale, SkeletonFile& out);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

struct JointPlay {
    int translationCursor = 0, rotationCursor = 0, lastRotationKey = -1;
    Vec3 animTranslation;
    Quaternion animQuaternion;
    Matrix4 animMatrix, absolute;
};

class SkeletonPlayer {
  public:
    explicit SkeletonPlayer(const SkeletonFile& file);
    // Starts frames first..last at `rate` animation milliseconds per second.
    void SetClip(double first, double last, double rate, bool loop);
    // One frame of dt seconds of game time; false once a non-looping clip
    // has ended and holds its pose.
    bool Advance(double dt);
    bool Finished() const { return currentTime >= clipEnd; }
    // Model-space position of a joint (translation of its absolute matrix).
    Vec3 Joint(int j) const;
    // A joint's absolute matrix: moves a point from its bind place.
    const Matrix4& Absolute(int j) const { return joints_[size_t(j)].absolute; }
    // World position of a joint for a fighter standing at `ground` with `yaw`.
    Vec3 World(int j, const Vec3& ground, float yaw) const;

    float currentTime = 0, clipStart = 0, clipEnd = 0, timeScale = 1000;
    bool loop = false;

  private:
    void UpdateMatrices();
    const SkeletonFile& file_;
    std::vector<JointPlay> joints_;
};

// The fight's blade contact test (closest points of two segments).
bool SegmentsTouch(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, Vec3* meet);
