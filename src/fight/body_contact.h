// A fighter's body as capsules round its bones, and how deep two bodies go
// into each other. The fight keeps the trunk, hips, head and legs of the
// two fighters apart by this (the arms are left free to cross), not only
// the distance between their ground points; the clip checks hold a posed
// fighter's skin and blade against the same capsules.
#pragma once

#include "math/vec3.h"

struct BodyCapsule {
    int a, b;  // joints at its ends
    float radius;
    const char* name;
};

// A little inside the skin of the slimmest parts. The trunk, hips, head and
// legs come first; the arms after them (kArmCapsules).
constexpr int kBodyCapsuleCount = 13;
extern const BodyCapsule kBodyCapsules[kBodyCapsuleCount];
constexpr unsigned kArmCapsules = 0xFu << 9;
constexpr int kSwordForearmCapsule = 12;  // the forearm that holds the sword

// The capsules of the limb a move strikes with, which may meet the body it
// strikes (bits of kBodyCapsules).
unsigned StrikingCapsules(int move);

// Shortest distance between the segments p0-p1 and q0-q1; `onP` and `onQ`
// get the nearest points when given.
double SegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3* onP = nullptr,
                       Vec3* onQ = nullptr);

// How far the segment p0-p1 reaches into capsule c of the body given by its
// world joint positions: the capsule's radius less the distance to its
// bone (not positive when outside).
double CapsuleDepth(const Vec3* joints, const BodyCapsule& c, const Vec3& p0, const Vec3& p1);

struct BodyOverlap {
    double depth = 0;  // deepest overlap of two capsules; 0 when the bodies are apart
    Vec3 apart;        // horizontal unit direction that takes the first body out of the second
};

// The bodies given by world joint positions, the arms left out; a capsule
// whose `skipA` or `skipB` bit is set (bit i for kBodyCapsules[i]) takes no
// part either, so that the limb a blow is struck with may meet the body it
// strikes.
BodyOverlap MeasureBodyOverlap(const Vec3* jointsA, const Vec3* jointsB, unsigned skipA = 0, unsigned skipB = 0);
