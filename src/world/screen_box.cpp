// Window rectangles of points, for scissoring full-screen passes.
#include "world/screen_box.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// Projects points to window coordinates, gathers them in a rectangle and limits drawing to it with
// the scissor test. CurrentScreenProjection captures the matrices and viewport once, and
// AddPointToScreenBox then grows a box point by point. The points must be in the space the
// modelview matrix had at the capture, and a change of matrix or viewport needs a new capture. A
// box marked whole stands for the full view.
ScreenProjection CurrentScreenProjection() {
    double modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    ScreenProjection to;
    glGetIntegerv(GL_VIEWPORT, to.viewport);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += projection[4 * k + row] * modelview[4 * column + k];
            to.m[4 * column + row] = sum;
        }
    return to;
}

// Divides by w, then maps -1..1 onto the viewport: in one 800 wide starting at 0, x 0.5 lands at
// 600. The result may lie outside the viewport.
void AddPointToScreenBox(ScreenBox& box, const ScreenProjection& to, const Vec3& p) {
    if (box.whole) return;
    const double* m = to.m;
    const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // At or behind the eye the division gives no usable place, so the box gives up on bounds and
    // ignores later points.
    if (w <= 1e-6) {  // behind the eye
        box.whole = true;
        return;
    }
    const double x = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    const double y = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
    const double wx = to.viewport[0] + (x + 1) * 0.5 * to.viewport[2];
    const double wy = to.viewport[1] + (y + 1) * 0.5 * to.viewport[3];
    // The first point sets both corners, so the box does not stretch to whatever they held before.
    if (!box.any) {
        box.x0 = box.x1 = wx, box.y0 = box.y1 = wy;
        box.any = true;
    }
    box.x0 = std::min(box.x0, wx), box.x1 = std::max(box.x1, wx);
    box.y0 = std::min(box.y0, wy), box.y1 = std::max(box.y1, wy);
}

ScreenBox ClampToViewport(const ScreenBox& box, const int viewport[4]) {
    ScreenBox cut = box;
    if (box.whole) {
        cut.any = true;
        cut.x0 = viewport[0], cut.y0 = viewport[1];
        cut.x1 = viewport[0] + viewport[2], cut.y1 = viewport[1] + viewport[3];
        return cut;
    }
    cut.x0 = std::max(box.x0, double(viewport[0])), cut.x1 = std::min(box.x1, double(viewport[0] + viewport[2]));
    cut.y0 = std::max(box.y0, double(viewport[1])), cut.y1 = std::min(box.y1, double(viewport[1] + viewport[3]));
    // A box that just touches an edge keeps its mark and has an area of 0.
    if (cut.x0 > cut.x1 || cut.y0 > cut.y1) cut.any = false;  // wholly outside
    return cut;
}

double ScreenBoxArea(const ScreenBox& box, const int viewport[4]) {
    const ScreenBox cut = ClampToViewport(box, viewport);
    return cut.any ? (cut.x1 - cut.x0) * (cut.y1 - cut.y0) : 0;
}

ScreenBox JoinScreenBoxes(const ScreenBox& a, const ScreenBox& b) {
    if (!a.any || b.whole) return b;
    if (!b.any || a.whole) return a;
    ScreenBox both = a;
    both.x0 = std::min(a.x0, b.x0), both.x1 = std::max(a.x1, b.x1);
    both.y0 = std::min(a.y0, b.y0), both.y1 = std::max(a.y1, b.y1);
    return both;
}

// False means the box is empty and the scissor was not set, so the caller can skip its pass. True
// with a whole box leaves the scissor state as it was.
bool BeginScreenBoxScissor(const ScreenBox& box) {
    if (box.whole) return true;
    if (!box.any) return false;
    // Rounds outwards with a pixel to spare: 10.4 to 20.2 becomes 9 to 22, a width of 13, so
    // pixels on the edge are not cut.
    const int x0 = static_cast<int>(std::floor(box.x0)) - 1, y0 = static_cast<int>(std::floor(box.y0)) - 1;
    const int x1 = static_cast<int>(std::ceil(box.x1)) + 1, y1 = static_cast<int>(std::ceil(box.y1)) + 1;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    return true;
}

void EndScreenBoxScissor() { glDisable(GL_SCISSOR_TEST); }
