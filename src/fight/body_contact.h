// The two fighters' bodies against each other: each body as capsules round
// its bones (trunk, hips, head, thighs and shins; the arms are left free to
// cross), and how deep the two go into each other. The fight keeps them
// apart by this, not only by the distance between their ground points.
#pragma once

#include "math/vec3.h"

struct BodyCapsule {
    int a, b;  // joints at its ends
    float radius;
};

constexpr int kBodyCapsuleCount = 9;
extern const BodyCapsule kBodyCapsules[kBodyCapsuleCount];

// Shortest distance between the segments p0-p1 and q0-q1; `onP` and `onQ`
// get the nearest points when given.
double SegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3* onP = nullptr,
                       Vec3* onQ = nullptr);

struct BodyOverlap {
    double depth = 0;  // deepest overlap of two capsules; 0 when the bodies are apart
    Vec3 apart;        // horizontal unit direction that takes the first body out of the second
};

// The bodies given by world joint positions; a capsule whose `skipA` or
// `skipB` bit is set (bit i for kBodyCapsules[i]) takes no part, so that the
// limb a blow is struck with may meet the body it strikes.
BodyOverlap MeasureBodyOverlap(const Vec3* jointsA, const Vec3* jointsB, unsigned skipA = 0, unsigned skipB = 0);
