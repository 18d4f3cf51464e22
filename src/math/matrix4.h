// Matrix4: sixteen doubles, column-major as glMultMatrixd takes them
// (element 4·c + r is row r, column c; 12, 13, 14 hold the translation).
#pragma once

#include "math/vec3.h"

struct Quaternion;

struct Matrix4 {
    double m[16];
    Matrix4();  // identity
    double& operator[](int i) { return m[i]; }
    double operator[](int i) const { return m[i]; }
};

Matrix4 IdentityMatrix();
void SetTranslation(Matrix4& m, float x, float y, float z);
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);  // a·b: b applied first
Vec3 TransformPoint(const Matrix4& m, const Vec3& p);
Vec3 RotateVector(const Matrix4& m, const Vec3& v);
Vec3 InverseRotateVector(const Matrix4& m, const Vec3& v);  // transpose of the 3×3
Vec3 AddTranslation(const Matrix4& m, const Vec3& v);
Vec3 SubtractTranslation(const Matrix4& m, const Vec3& v);
Vec3 MatrixTranslation(const Matrix4& m);
// Rz(-rz)·Ry(ry)·Rx(-rx): the x and z angles enter with the opposite sign
// from the quaternion path.
Matrix4 MatrixFromEuler(float rx, float ry, float rz);
Matrix4 MatrixFromQuaternion(const Quaternion& q);  // not normalised first
// Rotation whose third column points from b to a, y as close to up as possible.
Matrix4 BasisTowards(const Vec3& a, const Vec3& b);
