// Skinning of part meshes between joint space and model space.
//
// A mesh built by BuildPartMesh keeps its joint-space positions and normals,
// and SkinMesh rebuilds the model-space data from that copy every frame:
// the result is what carrying the vertices back and forth in place would
// give, without the rounding that doing so lets pile up over a long run.
// Meshes without the copy are carried in place.
#include "characters/character.h"
#include "characters/part_mesh.h"
#include "characters/pose.h"

namespace {

Vec3 Position(const Ms3dVertex& vertex) { return Vec3(vertex.position[0], vertex.position[1], vertex.position[2]); }

void StorePosition(Ms3dVertex& vertex, const Vec3& p) {
    vertex.position[0] = p.x, vertex.position[1] = p.y, vertex.position[2] = p.z;
}

Vec3 Normal(const Ms3dTriangle& triangle, int c) {
    return Vec3(triangle.normals[c][0], triangle.normals[c][1], triangle.normals[c][2]);
}

void StoreNormal(Ms3dTriangle& triangle, int c, const Vec3& n) {
    triangle.normals[c][0] = n.x, triangle.normals[c][1] = n.y, triangle.normals[c][2] = n.z;
}

int VertexSkinJoint(const PartMesh& mesh, int v) {
    return mesh.skinJoints ? mesh.skinJoints[v] : SkinJointOf(mesh, mesh.vertices[v].jointIndex);
}

// rotate then add-translation, each rounded to float as the matrix
// operations round them, written out here so the per-vertex loop inlines.
Vec3 Rotate(const Matrix4& m, const Vec3& v) {
    return Vec3(static_cast<float>(m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z),
                static_cast<float>(m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z),
                static_cast<float>(m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z));
}

Vec3 ToModel(const Matrix4& m, const Vec3& p) {
    const Vec3 r = Rotate(m, p);
    return Vec3(static_cast<float>(r.x + m.m[12]), static_cast<float>(r.y + m.m[13]), static_cast<float>(r.z + m.m[14]));
}

Vec3 ToJoint(const Matrix4& absolute, const Vec3& p) {
    return InverseRotateVector(absolute, SubtractTranslation(absolute, p));
}

}  // namespace

void UnskinMesh(PartMesh& mesh, const JointPose* poses) {
    if (mesh.restPositions || !poses) return;  // the joint-space copy is untouched
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int k = VertexSkinJoint(mesh, v);
        if (k >= 0) StorePosition(mesh.vertices[v], ToJoint(poses[k].absolute, Position(mesh.vertices[v])));
    }
    for (int t = 0; t < mesh.triangleCount; ++t) {
        Ms3dTriangle& triangle = mesh.triangles[t];
        for (int c = 0; c < 3; ++c) {
            const int k = VertexSkinJoint(mesh, triangle.vertexIndices[c]);
            if (k >= 0) StoreNormal(triangle, c, InverseRotateVector(poses[k].absolute, Normal(triangle, c)));
        }
    }
}

void SkinMesh(PartMesh& mesh, const JointPose* poses) {
    if (!poses) return;
    const bool fromCopy = mesh.restPositions != nullptr;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int k = VertexSkinJoint(mesh, v);
        if (k < 0) continue;
        const Vec3 p = fromCopy ? mesh.restPositions[v] : Position(mesh.vertices[v]);
        StorePosition(mesh.vertices[v], ToModel(poses[k].absolute, p));
    }
    for (int t = 0; t < mesh.triangleCount; ++t) {
        Ms3dTriangle& triangle = mesh.triangles[t];
        for (int c = 0; c < 3; ++c) {
            const int k = VertexSkinJoint(mesh, triangle.vertexIndices[c]);
            if (k < 0) continue;
            const Vec3 n = fromCopy ? mesh.restNormals[3 * t + c] : Normal(triangle, c);
            StoreNormal(triangle, c, Rotate(poses[k].absolute, n));
        }
    }
}
