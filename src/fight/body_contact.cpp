// Capsules round the bones and the overlap of two bodies made of them.
#include "fight/body_contact.h"

#include <cmath>

#include "fight/fighter.h"
#include "fight/move_table.h"

// Row i is bit i of the capsule masks, so the order is fixed: bits 3 and 4 in StrikingCapsules
// mean head and neck, 6 and 8 the right thigh and shin.
const BodyCapsule kBodyCapsules[kBodyCapsuleCount] = {
    {JointPelvis, JointSpine2, 0.22f, "belly"},
    {JointSpine2, JointSpine5, 0.22f, "chest"},
    {JointLegUpperL, JointLegUpperR, 0.16f, "hips"},
    {JointHead, JointHeadTop, 0.19f, "head"},
    {JointNeck, JointHead, 0.08f, "neck"},
    {JointLegUpperL, JointLegLowerL, 0.12f, "left thigh"},
    {JointLegUpperR, JointLegLowerR, 0.12f, "right thigh"},
    {JointLegLowerL, JointFootL, 0.08f, "left shin"},
    {JointLegLowerR, JointFootR, 0.08f, "right shin"},
    {JointArmUpperL, JointArmLowerL, 0.07f, "left upper arm"},
    {JointArmLowerL, JointHandL, 0.06f, "left forearm"},
    {JointArmUpperR, JointArmLowerR, 0.07f, "right upper arm"},
    {JointArmLowerR, JointHandR, 0.06f, "right forearm"},
};

namespace {

double Clamp01(double u) { return u < 0 ? 0 : u > 1 ? 1 : u; }

}  // namespace

// Finds the closest points as fractions s along P and t along Q, first for the endless lines, then
// held within 0 to 1. A segment shorter than about a millionth counts as its start point.
double SegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3* onP, Vec3* onQ) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a > 1e-12 && e > 1e-12) {
        const double b = Dot(d1, d2), c = Dot(d1, r), den = a * e - b * b;
        // Parallel segments have no single closest pair and would divide by nearly zero; starting
        // from s = 0 still lets t find a right one.
        s = den > 1e-12 ? Clamp01((b * f - c * e) / den) : 0;
        t = (b * s + f) / e;
        // Clamping t moves the point on Q, so s has to be worked out again for that end.
        if (t < 0) {
            t = 0, s = Clamp01(-c / a);
        } else if (t > 1) {
            t = 1, s = Clamp01((b - c) / a);
        }
    } else if (a > 1e-12) {
        s = Clamp01(-Dot(d1, r) / a);
    } else if (e > 1e-12) {
        t = Clamp01(f / e);
    }
    const Vec3 p = p0 + d1 * s, q = q0 + d2 * t;
    if (onP) *onP = p;
    if (onQ) *onQ = q;
    return Length(p - q);
}

unsigned StrikingCapsules(int move) {
    constexpr unsigned kHeadAndNeck = 1u << 3 | 1u << 4, kRightLeg = 1u << 6 | 1u << 8;
    if (move == MoveKick) return kRightLeg;
    if (move == MoveHeadButt) return kHeadAndNeck;
    return 0;
}

double CapsuleDepth(const Vec3* joints, const BodyCapsule& c, const Vec3& p0, const Vec3& p1) {
    // The segment counts as having no thickness; the result is negative when it passes outside the
    // capsule.
    return c.radius - SegmentDistance(p0, p1, joints[c.a], joints[c.b]);
}

BodyOverlap MeasureBodyOverlap(const Vec3* jointsA, const Vec3* jointsB, unsigned skipA, unsigned skipB) {
    skipA |= kArmCapsules;
    skipB |= kArmCapsules;
    BodyOverlap worst;
    Vec3 from, to;
    for (int i = 0; i < kBodyCapsuleCount; ++i) {
        if (skipA & (1u << i)) continue;
        const BodyCapsule& c = kBodyCapsules[i];
        for (int k = 0; k < kBodyCapsuleCount; ++k) {
            if (skipB & (1u << k)) continue;
            const BodyCapsule& o = kBodyCapsules[k];
            Vec3 p, q;
            const double d = SegmentDistance(jointsA[c.a], jointsA[c.b], jointsB[o.a], jointsB[o.b], &p, &q);
            // Belly against head with axes 0.30 apart: 0.22 + 0.19 - 0.30 = 0.11 deep.
            const double depth = c.radius + o.radius - d;
            if (depth > worst.depth) {
                worst.depth = depth;
                from = q, to = p;
            }
        }
    }
    if (worst.depth <= 0) return BodyOverlap();
    // Runs from B's point to A's, with the height dropped so that the direction stays level.
    Vec3 apart(to.x - from.x, 0, to.z - from.z);
    const double length = Length(apart);
    // Bodies one over the other: apart along the line between the ground points.
    if (length < 1e-6) apart = Vec3(jointsA[JointRoot].x - jointsB[JointRoot].x, 0, jointsA[JointRoot].z - jointsB[JointRoot].z);
    const double l = Length(apart);
    // Roots in line too leave no direction, so the x axis stands in and the result still has unit
    // length.
    worst.apart = l > 1e-6 ? apart * (1 / l) : Vec3(1, 0, 0);
    return worst;
}
