// Quaternion: four doubles x, y, z, w; default is the identity.
#pragma once

struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;
    Quaternion() = default;
    Quaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
};

Quaternion IdentityQuaternion();
// Rz(rz)·Ry(ry)·Rx(rx) as a quaternion; degrees.
Quaternion QuaternionFromEuler(float rx, float ry, float rz);
// Short-way spherical interpolation, not renormalised.
Quaternion Slerp(const Quaternion& q1, const Quaternion& q2, double t);
