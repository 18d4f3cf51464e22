// Vectors, matrices and quaternions: the conventions every other subsystem
// relies on (column-major order, the two Euler paths' opposite x/z signs,
// the short-way slerp and the guarded composite operations).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/random.h"
#include "math/vec3.h"

namespace {

void ExpectNear(const Vec3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Matrix4, EulerAndQuaternionPathsTurnZTheOppositeWay) {
    Vec3 x(1, 0, 0);
    ExpectNear(TransformPoint(MatrixFromEuler(0, 0, 30), x), 0.866025f, -0.5f, 0);
    ExpectNear(TransformPoint(MatrixFromQuaternion(QuaternionFromEuler(0, 0, 30)), x), 0.866025f, 0.5f, 0);
}

TEST(Matrix4, QuaternionPathAppliesXThenYThenZ) {
    // Rz(90)·Ry(90)·Rx(90) maps +Y: Rx takes it to +Z, Ry to +X, Rz to +Y.
    Matrix4 m = MatrixFromQuaternion(QuaternionFromEuler(90, 90, 90));
    ExpectNear(TransformPoint(m, Vec3(0, 1, 0)), 0, 1, 0);
    Vec3 v(0, 1, 0);
    RotateByEuler(v, 90, 90, 90);
    ExpectNear(v, 0, 1, 0);
}

TEST(Matrix4, MultiplyOrderMatters) {
    Matrix4 translate;
    SetTranslation(translate, 5, 0, 0);
    Matrix4 rotate = MatrixFromQuaternion(QuaternionFromEuler(0, 0, 90));
    Vec3 p(1, 0, 0);
    ExpectNear(TransformPoint(Multiply(translate, rotate), p), 5, 1, 0);  // rotated, then moved
    ExpectNear(TransformPoint(Multiply(rotate, translate), p), 0, 6, 0);  // moved, then rotated
}

TEST(Matrix4, InverseRotateUndoesRotate) {
    Matrix4 m = MatrixFromQuaternion(QuaternionFromEuler(20, -35, 70));
    SetTranslation(m, 1, 2, 3);
    Vec3 p(0.3f, -1.2f, 2.5f);
    Vec3 there = AddTranslation(m, RotateVector(m, p));
    ExpectNear(there, TransformPoint(m, p).x, TransformPoint(m, p).y, TransformPoint(m, p).z);
    ExpectNear(InverseRotateVector(m, SubtractTranslation(m, there)), p.x, p.y, p.z);
}

TEST(Quaternion, SlerpEndsAndShortWay) {
    Quaternion a = QuaternionFromEuler(10, 20, 30), b = QuaternionFromEuler(-40, 5, 60);
    Quaternion t0 = Slerp(a, b, 0), t1 = Slerp(a, b, 1);
    EXPECT_NEAR(t0.x, a.x, 1e-12);
    EXPECT_NEAR(t0.w, a.w, 1e-12);
    EXPECT_NEAR(t1.y, b.y, 1e-12);
    EXPECT_NEAR(t1.z, b.z, 1e-12);
    // The negated quaternion is the same rotation: slerp stays on q1.
    Quaternion minusA(-a.x, -a.y, -a.z, -a.w);
    Quaternion half = Slerp(a, minusA, 0.5);
    EXPECT_NEAR(half.x, a.x, 1e-12);
    EXPECT_NEAR(half.w, a.w, 1e-12);
}

// Slerp built another way: q1 turned on by the fraction t of the relative
// rotation q1⁻¹·q2, taken the short way round, through its axis and angle.
Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Quaternion FractionOfTheWay(const Quaternion& q1, const Quaternion& q2, double t) {
    Quaternion r = Multiply(Quaternion(-q1.x, -q1.y, -q1.z, q1.w), q2);
    if (r.w < 0) r = Quaternion(-r.x, -r.y, -r.z, -r.w);
    const double sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (sinHalf == 0) return q1;
    const double half = std::atan2(sinHalf, r.w) * t;
    const double k = std::sin(half) / sinHalf;
    return Multiply(q1, Quaternion(r.x * k, r.y * k, r.z * k, std::cos(half)));
}

double Norm(const Quaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

// The rotation angle that takes one orientation to the other, in radians.
double AngleBetween(const Quaternion& a, const Quaternion& b) {
    const double dot = (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) / (Norm(a) * Norm(b));
    return 2 * std::acos(std::min(1.0, std::fabs(dot)));
}

TEST(Quaternion, SlerpBetweenItsEndsFollowsTheGreatArc) {
    struct Case {
        Vec3 from, to;  // Euler degrees
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0.5f}},      // a hair's turn: the near-equal blend must still be exact enough
        {{10, 20, 30}, {12, 21, 30}},   // small angles, where a linear blend looks almost right
        {{10, 20, 30}, {25, 20, 30}},
        {{0, 0, 0}, {0, 50, 0}},
        {{10, 20, 30}, {-40, 5, 60}},
        {{0, 0, 0}, {0, 0, 170}},
        {{0, 0, 0}, {0, 0, 250}},       // the long way one way is the short way the other
        {{30, -60, 90}, {-150, 20, -45}},
    };
    for (const Case& c : cases) {
        const Quaternion q1 = QuaternionFromEuler(c.from.x, c.from.y, c.from.z);
        const Quaternion q2 = QuaternionFromEuler(c.to.x, c.to.y, c.to.z);
        for (double t : {0.1, 0.25, 0.5, 0.8}) {
            SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << "," << c.to.z << " t=" << t);
            const Quaternion s = Slerp(q1, q2, t);
            EXPECT_LT(AngleBetween(s, FractionOfTheWay(q1, q2, t)), 1e-6);
            EXPECT_NEAR(Norm(s), 1.0, 1e-5) << "unit ends give a unit blend (the near-equal one nearly)";
        }
    }
}

TEST(Vec3, AxisAngleTowardsIsGuarded) {
    // Straight up: the 0.1 nudge keeps the axis defined and nearly horizontal.
    Vec3 r = AxisAngleTowards(Vec3(0, 0, 0), Vec3(0, 5, 0));
    EXPECT_NEAR(Length(r), 90, 1e-3);
    EXPECT_LT(std::fabs(r.y) / Length(r), 0.03);
    // Identical points must not produce NaN.
    Vec3 same = AxisAngleTowards(Vec3(1, 1, 1), Vec3(1, 1, 1));
    EXPECT_FALSE(std::isnan(same.x) || std::isnan(same.y) || std::isnan(same.z));
}

TEST(Matrix4, BasisTowardsIsOrthonormalEvenStraightDown) {
    struct Case { Vec3 a, b; };
    const Case cases[] = {{{0, 0, 5}, {0, 0, 0}}, {{0, 0, 0}, {0, 3, 0}}, {{1, 1, 1}, {1, 1, 1}}, {{2, -1, 4}, {0, 0, 0}}};
    for (const Case& c : cases) {
        Matrix4 m = BasisTowards(c.a, c.b);
        Vec3 cx(m[0], m[1], m[2]), cy(m[4], m[5], m[6]), cz(m[8], m[9], m[10]);
        EXPECT_NEAR(Length(cx), 1, 1e-5);
        EXPECT_NEAR(Length(cz), 1, 1e-5);
        EXPECT_NEAR(Dot(cx, cz), 0, 1e-5);
        EXPECT_NEAR(Dot(cy, cz), 0, 1e-5);
    }
}

TEST(Random, FifteenBitsAndRepeatable) {
    SeedRandom(1234);
    int first[8];
    for (int& v : first) {
        v = Rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    SeedRandom(1234);
    for (int v : first) EXPECT_EQ(Rand(), v);
}

}  // namespace
