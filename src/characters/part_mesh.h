// One drawable part of a character (head, top, bottom or weapon), built
// from a model of a part pack. Between pose updates the vertices and the
// corner normals hold model-space values; a joint-space copy of both is
// kept so that every pose update skins from the untouched originals.
#pragma once

#include <cstdint>

#include "assets/ms3d_model.h"
#include "assets/pack_contract.h"
#include "assets/texture.h"
#include "math/vec3.h"
#include "platform/platform.h"

struct SoftBody;
struct ShadowTriangle;

// A loose joint of a part model (hair, a ponytail): joint 56 + k.
struct SoftJoint {
    Vec3 restOffset;           // bind offset from the parent joint
    SoftBody* body = nullptr;  // owned; absent with physics off
};

struct PartMesh {
    uint16_t materialCount = 0;
    MeshMaterial* materials = nullptr;
    uint16_t vertexCount = 0;
    Ms3dVertex* vertices = nullptr;
    uint16_t triangleCount = 0;
    Ms3dTriangle* triangles = nullptr;
    uint16_t groupCount = 0;
    Ms3dGroup* groups = nullptr;
    float extension = 0;  // visible length of a retractable blade, 0..1
    int32_t softJointCount = 0;
    SoftJoint* softJoints = nullptr;
    int32_t* jointParents = nullptr;  // one per joint of the part model
    ShadowTriangle* shadowFaces = nullptr;  // one per triangle, HIGH shadows only, when there is no stand-in
    // HIGH shadows: the coarse stand-in the volumes are cast from (owned; see
    // shadow_proxy.h), and in a stand-in the vertex of its part that each
    // corner follows.
    PartMesh* shadowProxy = nullptr;
    uint16_t* proxySources = nullptr;

    // Kept beside the drawn data: the number of part-model joints, the
    // skeleton joint each vertex is skinned by (-1: left where it is), and
    // the joint-space positions and corner normals every skinning starts from.
    int32_t jointCount = 0;
    int8_t* skinJoints = nullptr;
    Vec3* restPositions = nullptr;   // vertexCount
    Vec3* restNormals = nullptr;     // triangleCount × 3
};

// What a build prepares beyond the drawn data.
struct PartMeshSwitches {
    bool physics = true;       // soft joints for hair; off: their vertices ride on the parent
    bool shadowFaces = false;  // per-triangle records for the stencil shadow volumes
};

// Fills an empty mesh from model `modelId` of `module`. Materials from
// firstPackMaterial on take consecutive pack bitmaps from textureId; the
// ones below are left for the caller. False after an error was shown.
bool BuildPartMesh(PartMesh& mesh, PlatformModule* module, int modelId, int textureId, float scale,
                   int firstPackMaterial, const PartMeshSwitches& switches);
// The same with the user's settings: physics with wobbles on, shadow
// records at HIGH shadow detail.
bool BuildPartMesh(PartMesh& mesh, PlatformModule* module, int modelId, int textureId, float scale,
                   int firstPackMaterial);
// Releases everything the mesh owns and leaves it empty.
void FreePartMesh(PartMesh& mesh);

// The skeleton joint that skins vertices of part-model joint k: soft joints
// ride on their parent. -1 when k names no usable joint.
int SkinJointOf(const PartMesh& mesh, int k);
