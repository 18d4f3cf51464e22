// Triangle planes and edge neighbours for the shadow volumes.
#include "characters/shadow_faces.h"

#include "characters/part_mesh.h"
#include "characters/shadow_proxy.h"

#include <algorithm>
#include <new>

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

// Part models split vertices along texture seams and hard edges, so two
// triangles that meet may name different vertices at the same point. The
// neighbour search treats vertices at one position as one corner; without
// that, nearly every edge would look open and the volumes would extrude
// far more sides than the silhouette has.
static void WeldVertices(const PartMesh& mesh, int* weld) {
    int* order = new (std::nothrow) int[mesh.vertexCount];
    for (int v = 0; v < mesh.vertexCount; ++v) weld[v] = v;
    if (order == nullptr) return;  // the plain indices still work, only less well
    for (int v = 0; v < mesh.vertexCount; ++v) order[v] = v;
    auto less = [&](int a, int b) {
        const float* p = mesh.vertices[a].position;
        const float* q = mesh.vertices[b].position;
        return std::lexicographical_compare(p, p + 3, q, q + 3);
    };
    std::sort(order, order + mesh.vertexCount, less);
    for (int k = 1; k < mesh.vertexCount; ++k)
        if (!less(order[k - 1], order[k])) weld[order[k]] = weld[order[k - 1]];
    delete[] order;
}

// Two faces over the same three corners are the two sides of one sheet
// (a blade, a cloth edge): each side is a surface of its own, so they are
// never each other's neighbours.
static bool SameCorners(const int* a, const int* b) {
    for (int c = 0; c < 3; ++c)
        if (a[c] != b[0] && a[c] != b[1] && a[c] != b[2]) return false;
    return true;
}

static bool SameEdge(const int* a, int e, const int* b, int f) {
    const int a0 = a[e], a1 = a[(e + 1) % 3];
    const int b0 = b[f], b1 = b[(f + 1) % 3];
    if (a0 == a1) return false;  // a collapsed edge has no neighbour
    return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
}

void FindTriangleNeighbours(PartMesh& mesh) {
    if (!mesh.shadowFaces || mesh.triangleCount < 2) return;
    int* weld = new (std::nothrow) int[mesh.vertexCount];
    int* corners = new (std::nothrow) int[mesh.triangleCount * 3];
    if (weld == nullptr || corners == nullptr) {
        delete[] weld;
        delete[] corners;
        return;  // no neighbours: every edge counts as open
    }
    WeldVertices(mesh, weld);
    for (int t = 0; t < mesh.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) corners[t * 3 + c] = weld[mesh.triangles[t].vertexIndices[c]];
    for (int i = 0; i < mesh.triangleCount; ++i) {
        const int* vi = corners + i * 3;
        for (int j = i + 1; j < mesh.triangleCount; ++j) {
            const int* vj = corners + j * 3;
            if (SameCorners(vi, vj)) continue;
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
    delete[] weld;
    delete[] corners;
}

static Vec3 VertexPosition(const PartMesh& mesh, int index) {
    const float* p = mesh.vertices[index].position;
    return Vec3(p[0], p[1], p[2]);
}

void UpdateShadowPlanes(PartMesh& mesh) {
    for (int t = 0; mesh.shadowFaces != nullptr && t < mesh.triangleCount; ++t) {
        const uint16_t* v = mesh.triangles[t].vertexIndices;
        mesh.shadowFaces[t].plane =
            ComputeTrianglePlane(VertexPosition(mesh, v[0]), VertexPosition(mesh, v[1]), VertexPosition(mesh, v[2]));
    }
    if (mesh.shadowProxy != nullptr) {
        FollowPart(*mesh.shadowProxy, mesh);
        UpdateShadowPlanes(*mesh.shadowProxy);
    }
}
