// The part of the window that something drawn covers, gathered from boxes
// under the current matrices, so that a full-screen pass (the shadow shade)
// can be cut down to it with the scissor.
#pragma once

#include "math/vec3.h"

struct ScreenBox {
    bool any = false;    // something was added
    bool whole = false;  // a box reached behind the eye: the whole window
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window coordinates
};

// Adds the window rectangle of the box lo..hi, in the space of the current
// modelview matrix.
void AddToScreenBox(ScreenBox& box, const Vec3& lo, const Vec3& hi);
// Scissors to the box (when it is not the whole window); false when the box
// is empty and there is nothing to cover.
bool BeginScreenBoxScissor(const ScreenBox& box);
void EndScreenBoxScissor();
