// Quaternion operations.
#include "math/quaternion.h"

#include <cmath>

#include "math/vec3.h"

// Makes rotations from Euler angles and blends between two of them. Both functions work in double
// and expect or give unit quaternions, with no length check.
Quaternion IdentityQuaternion() { return Quaternion(); }

Quaternion QuaternionFromEuler(float rx, float ry, float rz) {
    // Quaternions carry half the angle: rz = 90 alone gives z = w = 0.7071.
    double hx = rx * kDegreesToRadians * 0.5, hy = ry * kDegreesToRadians * 0.5, hz = rz * kDegreesToRadians * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    return Quaternion(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
                      cx * cy * cz + sx * sy * sz);
}

Quaternion Slerp(const Quaternion& q1, const Quaternion& q2In, double t) {
    Quaternion q2 = q2In;
    double c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    if (c < 0) {  // take the short way round
        q2 = Quaternion(-q2.x, -q2.y, -q2.z, -q2.w);
        c = -c;
    }
    double s0, s1;
    // Keeps sinTheta away from zero, and sends a c rounded above 1 to the linear branch, where
    // acos is not needed.
    if (1 - c > 0.00001) {
        double theta = std::acos(c), sinTheta = std::sin(theta);
        s0 = std::sin((1 - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    } else {  // nearly equal: linear blend
        s0 = 1 - t;
        s1 = t;
    }
    return Quaternion(s0 * q1.x + s1 * q2.x, s0 * q1.y + s1 * q2.y, s0 * q1.z + s1 * q2.z, s0 * q1.w + s1 * q2.w);
}
