// The convex hull of a small set of points, as a closed triangle mesh whose
// faces wind counter-clockwise seen from outside (the front faces of the
// part meshes). The fighters' shadow proxies are made of such hulls.
#pragma once

#include <cstdint>

#include "math/vec3.h"

constexpr int kMostHullPoints = 64;
constexpr int kMostHullFaces = 2 * kMostHullPoints - 4;

struct HullFace {
    uint8_t corner[3];  // indices into the points given
};

// Writes the hull's faces and returns how many; 0 when the points enclose
// no volume (fewer than four, all on one plane or line, or more than
// kMostHullPoints). Points inside or on the hull are left out of it.
int ConvexHull(const Vec3* points, int count, HullFace faces[kMostHullFaces]);
