// Triangle planes and edge neighbours for the shadow volumes.
#include "characters/shadow_faces.h"

#include "characters/part_mesh.h"

ShadowPlane ComputeTrianglePlane(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    const double x1 = p1.x, y1 = p1.y, z1 = p1.z;
    const double x2 = p2.x, y2 = p2.y, z2 = p2.z;
    const double x3 = p3.x, y3 = p3.y, z3 = p3.z;
    ShadowPlane plane;
    plane.a = static_cast<float>(y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2));
    plane.b = static_cast<float>(z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2));
    plane.c = static_cast<float>(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    plane.d = static_cast<float>(-(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1)));
    return plane;
}

static bool SameEdge(const uint16_t* a, int e, const uint16_t* b, int f) {
    const uint16_t a0 = a[e], a1 = a[(e + 1) % 3];
    const uint16_t b0 = b[f], b1 = b[(f + 1) % 3];
    return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
}

void FindTriangleNeighbours(PartMesh& mesh) {
    if (!mesh.shadowFaces || mesh.triangleCount < 2) return;
    for (int i = 0; i < mesh.triangleCount; ++i) {
        const uint16_t* vi = mesh.triangles[i].vertexIndices;
        for (int j = i + 1; j < mesh.triangleCount; ++j) {
            const uint16_t* vj = mesh.triangles[j].vertexIndices;
            for (int e = 0; e < 3; ++e) {
                if (mesh.shadowFaces[i].neighbours[e] != -1) continue;
                for (int f = 0; f < 3; ++f) {
                    if (!SameEdge(vi, e, vj, f)) continue;
                    mesh.shadowFaces[i].neighbours[e] = j;
                    mesh.shadowFaces[j].neighbours[f] = i;
                    break;
                }
            }
        }
    }
}

static Vec3 VertexPosition(const PartMesh& mesh, int index) {
    const float* p = mesh.vertices[index].position;
    return Vec3(p[0], p[1], p[2]);
}

void UpdateShadowPlanes(PartMesh& mesh) {
    if (!mesh.shadowFaces) return;
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const uint16_t* v = mesh.triangles[t].vertexIndices;
        mesh.shadowFaces[t].plane =
            ComputeTrianglePlane(VertexPosition(mesh, v[0]), VertexPosition(mesh, v[1]), VertexPosition(mesh, v[2]));
    }
}
