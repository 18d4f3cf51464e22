// The part of the window that something drawn covers, gathered from points
// under the current matrices, so that a full-screen pass (the
// shadow shade) can be cut down to it with the scissor.
#pragma once

#include "math/vec3.h"

struct ScreenBox {
    bool any = false;    // something was added
    bool whole = false;  // a point lay behind the eye: the whole window
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window coordinates
};

// The current projection times modelview, and the viewport: taken once,
// then applied to every point of a mesh.
struct ScreenProjection {
    double m[16] = {};  // column-major
    int viewport[4] = {};
};

ScreenProjection CurrentScreenProjection();
void AddPointToScreenBox(ScreenBox& box, const ScreenProjection& to, const Vec3& p);

// The box cut to the viewport, and its area there in pixels.
ScreenBox ClampToViewport(const ScreenBox& box, const int viewport[4]);
double ScreenBoxArea(const ScreenBox& box, const int viewport[4]);
// The smallest box holding both.
ScreenBox JoinScreenBoxes(const ScreenBox& a, const ScreenBox& b);

// Scissors to the box (when it is not the whole window); false when the box
// is empty and there is nothing to cover.
bool BeginScreenBoxScissor(const ScreenBox& box);
void EndScreenBoxScissor();
