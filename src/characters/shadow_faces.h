// Per-triangle data of the stencil shadow volumes: each triangle's plane
// and its neighbours across its three edges. A part mesh keeps one record
// per triangle when it was built with HIGH shadow detail and casts from its
// own faces (a part with a shadow stand-in keeps them on the stand-in).
#pragma once

#include <cstdint>

#include "math/vec3.h"

struct PartMesh;

struct ShadowPlane {
    float a = 0, b = 1, c = 0, d = 0;  // (a, b, c): unnormalised front-face normal
};

struct ShadowTriangle {
    ShadowPlane plane;
    int32_t neighbours[3] = {-1, -1, -1};  // across edge k (corner k to k + 1); -1 none
    uint8_t lit = 0;
};
static_assert(sizeof(ShadowTriangle) == 32, "one 32-byte record per triangle");

// a·x + b·y + c·z + d = 0 on the triangle; (a, b, c) = (p2 - p1) × (p3 - p1).
ShadowPlane ComputeTrianglePlane(const Vec3& p1, const Vec3& p2, const Vec3& p3);
// Fills the neighbours of every shadow record; quadratic, run once per mesh.
void FindTriangleNeighbours(PartMesh& mesh);
// Recomputes every plane from the mesh's current vertex positions, and
// those of its shadow stand-in after moving it along.
void UpdateShadowPlanes(PartMesh& mesh);
