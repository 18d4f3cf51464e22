// Window rectangles of boxes, for scissoring full-screen passes.
#include "world/screen_box.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

void AddToScreenBox(ScreenBox& box, const Vec3& lo, const Vec3& hi) {
    if (box.whole || lo.x > hi.x) return;
    double m[16], p[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int corner = 0; corner < 8; ++corner) {
        const double x = (corner & 1) ? hi.x : lo.x, y = (corner & 2) ? hi.y : lo.y, z = (corner & 4) ? hi.z : lo.z;
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r) eye[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
        for (int r = 0; r < 4; ++r) clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
        if (clip[3] <= 1e-6) {  // behind the eye
            box.whole = true;
            return;
        }
        const double wx = viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * viewport[2];
        const double wy = viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * viewport[3];
        if (!box.any) {
            box.x0 = box.x1 = wx, box.y0 = box.y1 = wy;
            box.any = true;
        }
        box.x0 = std::min(box.x0, wx), box.x1 = std::max(box.x1, wx);
        box.y0 = std::min(box.y0, wy), box.y1 = std::max(box.y1, wy);
    }
}

bool BeginScreenBoxScissor(const ScreenBox& box) {
    if (box.whole) return true;
    if (!box.any) return false;
    const int x0 = static_cast<int>(std::floor(box.x0)) - 1, y0 = static_cast<int>(std::floor(box.y0)) - 1;
    const int x1 = static_cast<int>(std::ceil(box.x1)) + 1, y1 = static_cast<int>(std::ceil(box.y1)) + 1;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    return true;
}

void EndScreenBoxScissor() { glDisable(GL_SCISSOR_TEST); }
