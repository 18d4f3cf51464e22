// The six planes of the view frustum, for skipping what is out of view.
#include <GL/gl.h>

#include <cmath>

#include "world/camera.h"

float frustumPlanes[6][4];
double frameViewMatrix[16];
bool frameViewKnown = false;

void FrustumPlanesFrom(const float p[16], const float m[16], float planes[6][4]) {
    // K = P × M, column-major: K[c * 4 + r].
    float k[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            k[c * 4 + r] = p[0 * 4 + r] * m[c * 4 + 0] + p[1 * 4 + r] * m[c * 4 + 1] + p[2 * 4 + r] * m[c * 4 + 2] +
                           p[3 * 4 + r] * m[c * 4 + 3];
    auto row = [&](int r, int c) { return k[c * 4 + r]; };
    // right, left, bottom, top, far, near: row 4 ∓ row 1, ± row 2, ∓ row 3.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    const float signs[6] = {-1, 1, 1, -1, -1, 1};
    for (int i = 0; i < 6; ++i) {
        float* plane = planes[i];
        for (int c = 0; c < 4; ++c) plane[c] = row(3, c) + signs[i] * row(rows[i], c);
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length > 0)
            for (int c = 0; c < 4; ++c) plane[c] /= length;
    }
}

void ExtractFrustumFrom(const float p[16], const float m[16]) { FrustumPlanesFrom(p, m, frustumPlanes); }

void ExtractFrustum() {
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    ExtractFrustumFrom(projection, modelview);
    // Right after the camera the modelview is the view itself.
    glGetDoublev(GL_MODELVIEW_MATRIX, frameViewMatrix);
    frameViewKnown = true;
}

bool SphereInFrustum(const Vec3& centre, float radius) { return SphereInPlanes(frustumPlanes, centre, radius); }

bool SphereInPlanes(const float planes[6][4], const Vec3& centre, float radius) {
    for (int i = 0; i < 6; ++i) {
        const float* plane = planes[i];
        const float distance = plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3];
        if (distance <= -radius) return false;
    }
    return true;
}
