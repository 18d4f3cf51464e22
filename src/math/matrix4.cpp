// Matrix4 operations (column-major, element 4·c + r).
#include "math/matrix4.h"

#include <cmath>

#include "math/quaternion.h"

// Builds affine transforms and applies them to points and directions. Each matrix starts as the
// identity, so the builders fill in just the 3×3 part and hand back a zero translation, which
// SetTranslation can then set without disturbing the rotation. The functions that apply a matrix
// never read its bottom row, so a projection's divide by w does not happen here.
Matrix4::Matrix4() {
    for (double& e : m) e = 0;
    m[0] = m[5] = m[10] = m[15] = 1;
}

Matrix4 IdentityMatrix() { return Matrix4(); }

void SetTranslation(Matrix4& m, float x, float y, float z) {
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            // Row i of a times column j of b; the sum goes to r, so both operands stay intact
            // throughout.
            for (int k = 0; k < 4; ++k) sum += a[i + 4 * k] * b[k + 4 * j];
            r[i + 4 * j] = sum;
        }
    return r;
}

Vec3 TransformPoint(const Matrix4& m, const Vec3& p) {
    return Vec3(static_cast<float>(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
                static_cast<float>(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
                static_cast<float>(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]));
}

Vec3 RotateVector(const Matrix4& m, const Vec3& v) {
    return Vec3(static_cast<float>(m[0] * v.x + m[4] * v.y + m[8] * v.z),
                static_cast<float>(m[1] * v.x + m[5] * v.y + m[9] * v.z),
                static_cast<float>(m[2] * v.x + m[6] * v.y + m[10] * v.z));
}

// Undoes RotateVector only while the 3×3 part is a pure rotation: with a uniform scale of 2, going
// there and back multiplies by 4. To undo TransformPoint, call SubtractTranslation first.
Vec3 InverseRotateVector(const Matrix4& m, const Vec3& v) {
    return Vec3(static_cast<float>(m[0] * v.x + m[1] * v.y + m[2] * v.z),
                static_cast<float>(m[4] * v.x + m[5] * v.y + m[6] * v.z),
                static_cast<float>(m[8] * v.x + m[9] * v.y + m[10] * v.z));
}

Vec3 AddTranslation(const Matrix4& m, const Vec3& v) {
    return Vec3(static_cast<float>(v.x + m[12]), static_cast<float>(v.y + m[13]), static_cast<float>(v.z + m[14]));
}

Vec3 SubtractTranslation(const Matrix4& m, const Vec3& v) {
    return Vec3(static_cast<float>(v.x - m[12]), static_cast<float>(v.y - m[13]), static_cast<float>(v.z - m[14]));
}

Vec3 MatrixTranslation(const Matrix4& m) {
    return Vec3(static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14]));
}

// With rz = 90 alone, m[1] is -1 and +X turns to -Y, where QuaternionFromEuler's rotation takes it
// to +Y.
Matrix4 MatrixFromEuler(float rx, float ry, float rz) {
    double cr = std::cos(rx * kDegreesToRadians), sr = std::sin(rx * kDegreesToRadians);
    double cp = std::cos(ry * kDegreesToRadians), sp = std::sin(ry * kDegreesToRadians);
    double cy = std::cos(rz * kDegreesToRadians), sy = std::sin(rz * kDegreesToRadians);
    Matrix4 m;
    m[0] = cy * cp;
    m[1] = -(sy * cp);
    m[2] = -sp;
    m[4] = sy * cr - sp * sr * cy;
    m[5] = sp * sr * sy + cy * cr;
    m[6] = -(cp * sr);
    m[8] = sp * cr * cy + sy * sr;
    m[9] = cy * sr - sp * cr * sy;
    m[10] = cp * cr;
    return m;
}

// The formula assumes unit length; any drift in q becomes scale or skew in the matrix.
Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    Matrix4 m;
    m[0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    m[1] = 2 * (q.x * q.y + q.z * q.w);
    m[2] = 2 * (q.x * q.z - q.y * q.w);
    m[4] = 2 * (q.x * q.y - q.z * q.w);
    m[5] = 1 - 2 * (q.x * q.x + q.z * q.z);
    m[6] = 2 * (q.y * q.z + q.x * q.w);
    m[8] = 2 * (q.x * q.z + q.y * q.w);
    m[9] = 2 * (q.y * q.z - q.x * q.w);
    m[10] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return m;
}

Matrix4 BasisTowards(const Vec3& a, const Vec3& b) {
    Vec3 f = a - b;
    // Coinciding points have no direction; +Z stands in and the result is the identity.
    if (f.x == 0 && f.y == 0 && f.z == 0) f.z = 1;
    f = Normalise(f);
    Vec3 up(0, 1, 0);
    // Here Cross(up, f) would be zero and Normalise would divide by zero, so an x axis replaces
    // up.
    if (f.x == 0 && f.z == 0) up = Vec3(-f.y, 0, 0);  // f is vertical
    Vec3 r = Normalise(Cross(up, f));
    // r × f points down (X × Z = -Y), hence the minus signs on the second column.
    Vec3 u = Normalise(Cross(r, f));
    Matrix4 m;
    m[0] = r.x, m[1] = r.y, m[2] = r.z;
    m[4] = -u.x, m[5] = -u.y, m[6] = -u.z;
    m[8] = f.x, m[9] = f.y, m[10] = f.z;
    return m;
}
