// MilkShape 3D models (versions 3 and 4) read from "MS3DMODEL" resources:
// loading, scaling, skeleton set-up, keyframe playback and group drawing.
// Every count of the file is checked against the resource size, so a
// truncated or inconsistent model is refused instead of read past its end.
#pragma once

#include <cstdint>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vec3.h"
#include "platform/platform.h"

// Finds resource (typeName, id & 0xFFFF) of a module; null when absent.
const uint8_t* LoadResourceBytes(PlatformModule* module, int id, const char* typeName, uint32_t* sizeOut);

struct Ms3dVertex {
    uint8_t flags = 0;
    uint8_t referenceCount = 0;
    int8_t jointIndex = -1;
    float position[3] = {0, 0, 0};
};

struct Ms3dTriangle {
    uint16_t flags = 0;
    uint16_t vertexIndices[3] = {0, 0, 0};
    float normals[3][3] = {};
    float s[3] = {};
    float t[3] = {};
    uint8_t smoothingGroup = 0;
    uint8_t groupIndex = 0;
};

struct Ms3dGroup {
    uint8_t flags = 0;
    char name[32] = {};
    uint16_t triangleCount = 0;
    uint16_t* triangleIndices = nullptr;  // owned
    int8_t materialIndex = -1;
};

struct Ms3dMaterial {
    char name[32];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emissive[4];
    float shininess;
    float transparency;
    uint8_t mode;  // bit 7: shiny (sphere-mapped)
    char texture[128];
    char alphaMap[128];
};

struct Ms3dKeyframe {
    float time;      // seconds in the file, milliseconds once copied into a joint state
    float value[3];  // rotation keys: Euler radians; translation keys: offsets
};

struct Ms3dJoint {
    uint8_t flags = 0;
    char name[32] = {};
    char parentName[32] = {};
    float rotation[3] = {};  // radians in the file, degrees after SetupJoints
    float position[3] = {};
    uint16_t rotationKeyCount = 0;
    uint16_t translationKeyCount = 0;
    Ms3dKeyframe* rotationKeys = nullptr;     // owned
    Ms3dKeyframe* translationKeys = nullptr;  // owned
};

struct JointState {
    int32_t parent = -1;
    uint8_t flags = 0;
    Vec3 rotation;  // degrees
    Vec3 position;
    Vec3 animRotation;
    Vec3 animTranslation;
    Matrix4 relative;
    Matrix4 absolute;
    int32_t rotationKeyCount = 0;
    int32_t translationKeyCount = 0;
    Ms3dKeyframe* rotationKeys = nullptr;     // owned, times in milliseconds
    Ms3dKeyframe* translationKeys = nullptr;  // owned, times in milliseconds
    int32_t translationCursor = 0;
    int32_t rotationCursor = 0;
    int32_t lastRotationKey = -1;
    Quaternion animQuaternion;
    Matrix4 animMatrix;
};

constexpr uint8_t kMaterialShiny = 128;

class Ms3dModel {
  public:
    Ms3dModel();
    ~Ms3dModel();
    Ms3dModel(const Ms3dModel&) = delete;
    Ms3dModel& operator=(const Ms3dModel&) = delete;

    // Reads resource `id` of `module`; reports through ShowError and returns
    // false on failure (the model stays empty).
    bool Load(PlatformModule* module, int id);
    // Reads a model image from memory; on failure stores the message in
    // *error (when given) without showing anything.
    bool LoadFromMemory(const uint8_t* bytes, uint32_t size, const char** error);
    void Scale(float factor);
    void PrepareSkeleton();
    void SetupJoints();
    void UpdateJointMatrices();
    void ToJointSpace();
    void ToModelSpace();
    void SetClip(float firstFrame, float lastFrame, float timeScale, bool loop);
    void RestartClip();
    void AdvanceAnimation(double dt);
    void DrawGroup(int index) const;
    void DrawAll() const;
    void Clear();  // frees everything, back to the constructed state

    uint16_t vertexCount = 0;
    Ms3dVertex* vertices = nullptr;
    uint16_t triangleCount = 0;
    Ms3dTriangle* triangles = nullptr;
    uint16_t groupCount = 0;
    Ms3dGroup* groups = nullptr;
    uint16_t materialCount = 0;
    Ms3dMaterial* materials = nullptr;
    uint16_t jointCount = 0;
    Ms3dJoint* joints = nullptr;
    JointState* jointStates = nullptr;
    int32_t totalFrames = 0;
    float framesPerSecond = 0;
    float totalTime = 0;
    float currentTime = 0;
    bool loop = true;
    float timeScale = 1000;
    float clipStart = 0;
    float clipEnd = 0;
};

// Messages of the loader.
constexpr const char* kErrorResourceMissing = "Failed to load resource!";
constexpr const char* kErrorNotMs3d = "Not a valid MS3D file!";
constexpr const char* kErrorWrongVersion = "Wrong Version!";
// A count that runs past the end of the resource, or an index that names
// no vertex, triangle, material or joint.
constexpr const char* kErrorTruncatedMs3d = "Damaged MS3D file!";
constexpr const char* kErrorMs3dNoMemory = "Unable to allocate memory!";
