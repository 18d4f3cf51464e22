// MilkShape 3D (MS3D version 4) files: the one place the generator writes
// them. The records mirror the file: vertices, triangles (with a normal per
// corner), groups, materials, the animation header and the joints with
// their keys. Nothing is written after the joints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Ms3dFileVertex {
    uint8_t flags = 0;
    float position[3] = {0, 0, 0};  // model units
    int8_t joint = -1;
    uint8_t referenceCount = 0;     // filled by EncodeMs3d
};

struct Ms3dFileTriangle {
    uint16_t flags = 0;
    uint16_t vertices[3] = {0, 0, 0};
    float normals[3][3] = {};
    float s[3] = {}, t[3] = {};
    uint8_t smoothingGroup = 1;
    uint8_t group = 0;
};

struct Ms3dFileGroup {
    uint8_t flags = 0;
    std::string name;
    std::vector<uint16_t> triangles;
    int8_t material = -1;
};

struct Ms3dFileMaterial {
    std::string name;
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    float specular[4] = {0, 0, 0, 1};
    float emissive[4] = {0, 0, 0, 1};
    float shininess = 0;
    float transparency = 1;
    uint8_t mode = 0;
    std::string texture, alphaMap;
};

struct Ms3dFileKey {
    float time;      // seconds
    float value[3];  // rotation: Euler radians; translation: model units
};

struct Ms3dFileJoint {
    uint8_t flags = 0;
    std::string name, parent;
    float rotation[3] = {0, 0, 0};  // radians
    float position[3] = {0, 0, 0};  // relative to the parent, model units
    std::vector<Ms3dFileKey> rotationKeys, translationKeys;
};

struct Ms3dFile {
    int32_t version = 4;
    std::vector<Ms3dFileVertex> vertices;
    std::vector<Ms3dFileTriangle> triangles;
    std::vector<Ms3dFileGroup> groups;
    std::vector<Ms3dFileMaterial> materials;
    float framesPerSecond = 24;
    float currentTime = 0;
    int32_t totalFrames = 0;
    std::vector<Ms3dFileJoint> joints;
};

// Fills each triangle's group index and each vertex's reference count from
// the groups, then writes the file image.
std::vector<uint8_t> EncodeMs3d(Ms3dFile& file);
