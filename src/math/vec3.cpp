// Vec3 operations. Arithmetic in double, stored as float.
#include "math/vec3.h"

#include <cmath>

// Does the vector arithmetic for floats by widening to double and rounding back through MakeVec3
// once per operation. Longer calculations built from these operators therefore round at each
// intermediate Vec3, while RotateByEuler holds its coordinates in double until the end.
static Vec3 MakeVec3(double x, double y, double z) {
    return Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

Vec3 Vec3::Subtract(const Vec3& b) const { return *this - b; }

void Vec3::AddInPlace(float ax, float ay, float az) {
    *this = MakeVec3(double(x) + ax, double(y) + ay, double(z) + az);
}

Vec3 Vec3::Scaled(float s) const { return *this * double(s); }

Vec3 operator+(const Vec3& a, const Vec3& b) {
    return MakeVec3(double(a.x) + b.x, double(a.y) + b.y, double(a.z) + b.z);
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return MakeVec3(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}
Vec3 operator*(const Vec3& v, double s) { return MakeVec3(v.x * s, v.y * s, v.z * s); }
Vec3 operator*(double s, const Vec3& v) { return v * s; }
bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Widening first keeps large squares finite: 1e30 squared overflows a float but fits a double.
double SquaredLength(const Vec3& v) { return double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z; }
double Length(const Vec3& v) { return std::sqrt(SquaredLength(v)); }
double SquaredDistance(const Vec3& a, const Vec3& b) {
    double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}
Vec3 Normalise(const Vec3& v) {
    double length = Length(v);
    return MakeVec3(v.x / length, v.y / length, v.z / length);
}
double Dot(const Vec3& a, const Vec3& b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return MakeVec3(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
                    double(a.x) * b.y - double(a.y) * b.x);
}
// Not unit length: it is twice the triangle's area, and zero when the corners are in line. Corners
// (0,0,0), (1,0,0), (0,1,0) give +Z, so the normal faces the side from which they run
// counter-clockwise.
Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return Cross(a - b, b - c); }

void RotateByEuler(Vec3& v, float rx, float ry, float rz) {
    double x = v.x, y = v.y, z = v.z;
    if (rx != 0) {
        double c = std::cos(rx * kDegreesToRadians), s = std::sin(rx * kDegreesToRadians);
        // Both new values need the old y and z, so neither is overwritten until both are computed.
        double ny = y * c - z * s, nz = y * s + z * c;
        y = ny, z = nz;
    }
    if (ry != 0) {
        double c = std::cos(ry * kDegreesToRadians), s = std::sin(ry * kDegreesToRadians);
        // A quarter turn takes +Z to +X.
        double nx = x * c + z * s, nz = z * c - x * s;
        x = nx, z = nz;
    }
    if (rz != 0) {
        double c = std::cos(rz * kDegreesToRadians), s = std::sin(rz * kDegreesToRadians);
        double nx = x * c - y * s, ny = x * s + y * c;
        x = nx, y = ny;
    }
    v = MakeVec3(x, y, z);
}

Vec3 AxisAngleTowards(const Vec3& from, const Vec3& to) {
    Vec3 d = to - from;
    Vec3 e = d;
    // Keeps the axis defined when the direction is nearly parallel to the y-z plane.
    if (std::fabs(double(to.x) - from.x) < 1.0) e.x = static_cast<float>(double(d.x) + 0.1);
    // Equal points leave e = (0.1, 0, 1), about 5.7 degrees off +Z, instead of pointing along x
    // from the nudge alone.
    if (from == to) e.z = static_cast<float>(double(d.z) + 1.0);
    double length = Length(e);
    const Vec3 forward(0, 0, 1);
    // Works out to (-e.y, e.x, 0), so the axis always lies in the x-y plane.
    Vec3 n = Cross(forward, e);
    double nLength = Length(n);
    if (nLength != 0) n = MakeVec3(n.x / nLength, n.y / nLength, n.z / nLength);
    // The dot product is e.z, as forward is a unit vector, and the angle runs from 0 to 180. For a
    // target 10 straight ahead, e = (0.1, 0, 10) gives about 0.57 degrees around +Y.
    double angle = std::acos(Dot(forward, e) / length) * kRadiansToDegrees;
    return n * angle;
}
