// Building a part mesh from a part-pack model: the model is scaled, set up
// against its own joints and carried into joint space, then copied into the
// mesh together with its materials, joint parents, soft joints and, for
// HIGH shadow detail, the per-triangle shadow records.
#include "characters/part_mesh.h"

#include <cstring>

#include "characters/allocation.h"
#include "characters/soft_body.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "characters/shadow_faces.h"
#include "characters/shadow_proxy.h"

namespace {

// A model whose indices point past its own arrays is refused here, so that
// skinning and drawing never read outside them.
bool ModelIsConsistent(const Ms3dModel& model) {
    for (int v = 0; v < model.vertexCount; ++v)
        if (model.vertices[v].jointIndex >= static_cast<int>(model.jointCount)) return false;
    for (int t = 0; t < model.triangleCount; ++t)
        for (uint16_t index : model.triangles[t].vertexIndices)
            if (index >= model.vertexCount) return false;
    for (int g = 0; g < model.groupCount; ++g) {
        const Ms3dGroup& group = model.groups[g];
        if (group.triangleCount && !group.triangleIndices) return false;
        for (int i = 0; i < group.triangleCount; ++i)
            if (group.triangleIndices[i] >= model.triangleCount) return false;
    }
    return true;
}

// Loose vertices follow their joint's parent rigidly when physics is off.
void RebindSoftVertices(Ms3dModel& model) {
    for (int v = 0; v < model.vertexCount; ++v) {
        const int j = model.vertices[v].jointIndex;
        if (j >= kSkeletonJointCount) model.vertices[v].jointIndex = static_cast<int8_t>(model.jointStates[j].parent);
    }
}

bool CopyGeometry(PartMesh& mesh, const Ms3dModel& model) {
    mesh.vertexCount = model.vertexCount;
    mesh.triangleCount = model.triangleCount;
    mesh.groupCount = model.groupCount;
    mesh.materialCount = model.materialCount;
    mesh.jointCount = model.jointCount;
    if (!AllocateArray(mesh.vertices, mesh.vertexCount) || !AllocateArray(mesh.triangles, mesh.triangleCount) ||
        !AllocateArray(mesh.groups, mesh.groupCount) || !AllocateArray(mesh.materials, mesh.materialCount) ||
        !AllocateArray(mesh.jointParents, mesh.jointCount))
        return false;
    for (int v = 0; v < mesh.vertexCount; ++v) mesh.vertices[v] = model.vertices[v];
    for (int t = 0; t < mesh.triangleCount; ++t) mesh.triangles[t] = model.triangles[t];
    for (int g = 0; g < mesh.groupCount; ++g) {
        const Ms3dGroup& from = model.groups[g];
        Ms3dGroup& to = mesh.groups[g];
        to.flags = from.flags;
        to.materialIndex = from.materialIndex;
        std::memcpy(to.name, from.name, sizeof to.name);
        to.triangleCount = from.triangleCount;
        if (!AllocateArray(to.triangleIndices, to.triangleCount)) return false;
        for (int i = 0; i < to.triangleCount; ++i) to.triangleIndices[i] = from.triangleIndices[i];
    }
    return true;
}

void LoadPackMaterials(PartMesh& mesh, const Ms3dModel& model, PlatformModule* module, int textureId,
                       int firstPackMaterial) {
    for (int i = firstPackMaterial < 0 ? 0 : firstPackMaterial; i < mesh.materialCount; ++i) {
        const Ms3dMaterial& from = model.materials[i];
        MeshMaterial& to = mesh.materials[i];
        to.texture = LoadTexture(module, textureId + (i - firstPackMaterial));
        to.mode = from.mode;
        to.transparency = from.transparency;
        for (int c = 0; c < 3; ++c) to.ambient[c] = from.ambient[c];
    }
}

// Soft joint k rides on its parent at the bind offset; its vertices move
// from the soft joint's space into the parent's.
bool SetUpSoftJoints(PartMesh& mesh, const Ms3dModel& model, bool physics) {
    mesh.softJointCount = 0;
    if (!physics || model.jointCount <= kSkeletonJointCount) return true;
    const int count = model.jointCount - kSkeletonJointCount;
    if (!AllocateArray(mesh.softJoints, count)) return false;
    mesh.softJointCount = count;
    for (int k = 0; k < count; ++k)
        mesh.softJoints[k].restOffset = TransformPoint(model.jointStates[kSkeletonJointCount + k].relative, Vec3());
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int j = mesh.vertices[v].jointIndex;
        if (j < kSkeletonJointCount) continue;
        const Vec3& offset = mesh.softJoints[j - kSkeletonJointCount].restOffset;
        float* p = mesh.vertices[v].position;
        p[0] += offset.x, p[1] += offset.y, p[2] += offset.z;
    }
    return true;
}

// What every pose update skins from: the skin joint of each vertex and the
// untouched joint-space positions and normals.
bool KeepJointSpaceCopy(PartMesh& mesh) {
    if (!AllocateArray(mesh.skinJoints, mesh.vertexCount) || !AllocateArray(mesh.restPositions, mesh.vertexCount) ||
        !AllocateArray(mesh.restNormals, size_t(mesh.triangleCount) * 3))
        return false;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const float* p = mesh.vertices[v].position;
        mesh.skinJoints[v] = static_cast<int8_t>(SkinJointOf(mesh, mesh.vertices[v].jointIndex));
        mesh.restPositions[v] = Vec3(p[0], p[1], p[2]);
    }
    for (int t = 0; t < mesh.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) {
            const float* n = mesh.triangles[t].normals[c];
            mesh.restNormals[3 * t + c] = Vec3(n[0], n[1], n[2]);
        }
    return true;
}

bool AddShadowFaces(PartMesh& mesh) {
    if (!AllocateArray(mesh.shadowFaces, mesh.triangleCount)) return false;
    FindTriangleNeighbours(mesh);
    UpdateShadowPlanes(mesh);
    return true;
}

bool Fail(const char* message) {
    ShowError(message);
    return false;
}

}  // namespace

int SkinJointOf(const PartMesh& mesh, int k) {
    if (k < 0 || k >= mesh.jointCount) return -1;
    if (k >= kSkeletonJointCount) k = mesh.jointParents[k];
    return k >= 0 && k < kSkeletonJointCount ? k : -1;
}

bool BuildPartMesh(PartMesh& mesh, PlatformModule* module, int modelId, int textureId, float scale,
                   int firstPackMaterial, const PartMeshSwitches& switches) {
    Ms3dModel model;
    if (!model.Load(module, modelId)) return false;
    if (!ModelIsConsistent(model)) return Fail(kErrorTruncatedMs3d);
    model.Scale(scale);
    const bool hasJoints = model.jointCount > 0;
    if (hasJoints) {
        model.SetupJoints();
        model.UpdateJointMatrices();
    }
    if (hasJoints && !switches.physics) RebindSoftVertices(model);
    // The stand-in is planned in the bind pose; a part without one (no
    // memory, no joints) casts its volumes from its own faces.
    if (switches.shadowFaces) mesh.shadowProxy = BuildShadowProxy(model);
    if (hasJoints) model.ToJointSpace();

    if (!CopyGeometry(mesh, model)) return Fail(kErrorAllocation);
    LoadPackMaterials(mesh, model, module, textureId, firstPackMaterial);
    for (int j = 0; j < mesh.jointCount; ++j) mesh.jointParents[j] = model.jointStates[j].parent;
    if (!SetUpSoftJoints(mesh, model, switches.physics)) return Fail(kErrorAllocation);
    if (!KeepJointSpaceCopy(mesh)) return Fail(kErrorAllocation);
    // A part with a stand-in casts from it alone: records of its own would
    // cost the neighbour search and a plane per triangle every frame, unused.
    if (switches.shadowFaces && mesh.shadowProxy == nullptr && !AddShadowFaces(mesh))
        return Fail(kErrorAllocation);
    return true;
}

bool BuildPartMesh(PartMesh& mesh, PlatformModule* module, int modelId, int textureId, float scale,
                   int firstPackMaterial) {
    PartMeshSwitches switches;
    switches.physics = settings.wobbles;
    switches.shadowFaces = settings.shadowDetail == ShadowHigh;
    return BuildPartMesh(mesh, module, modelId, textureId, scale, firstPackMaterial, switches);
}

void FreePartMesh(PartMesh& mesh) {
    for (int i = 0; i < mesh.materialCount && mesh.materials; ++i) ReleaseMeshMaterial(mesh.materials[i]);
    FreeArray(mesh.materials);
    FreeArray(mesh.vertices);
    FreeArray(mesh.triangles);
    for (int g = 0; g < mesh.groupCount && mesh.groups; ++g) FreeArray(mesh.groups[g].triangleIndices);
    FreeArray(mesh.groups);
    FreeArray(mesh.jointParents);
    for (int k = 0; k < mesh.softJointCount && mesh.softJoints; ++k) FreeSoftBody(mesh.softJoints[k].body);
    FreeArray(mesh.softJoints);
    FreeArray(mesh.shadowFaces);
    FreeArray(mesh.skinJoints);
    FreeArray(mesh.restPositions);
    FreeArray(mesh.restNormals);
    FreeArray(mesh.proxySources);
    if (mesh.shadowProxy != nullptr) {
        FreePartMesh(*mesh.shadowProxy);
        delete mesh.shadowProxy;
    }
    mesh = PartMesh();
}
