// Vec3: three floats, the position and direction type of the whole program.
// All arithmetic runs in double precision; results are rounded to float
// when stored. Angles at every interface are in degrees.
//
// Needs: nothing but the standard library; every subsystem builds on it.
#pragma once

struct Matrix4;

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3 Subtract(const Vec3& b) const;
    void AddInPlace(float ax, float ay, float az);
    Vec3 Scaled(float s) const;
};

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& v, double s);
Vec3 operator*(double s, const Vec3& v);
bool operator==(const Vec3& a, const Vec3& b);  // exact

double Length(const Vec3& v);
double SquaredLength(const Vec3& v);
double SquaredDistance(const Vec3& a, const Vec3& b);
Vec3 Normalise(const Vec3& v);  // no zero test: callers test first
double Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);  // cross(a - b, b - c)

// v := Rz(rz)·Ry(ry)·Rx(rx)·v; an axis whose angle is exactly 0 is skipped.
void RotateByEuler(Vec3& v, float rx, float ry, float rz);
// Direction = rotation axis, length = angle in degrees turning +Z onto from→to.
Vec3 AxisAngleTowards(const Vec3& from, const Vec3& to);
