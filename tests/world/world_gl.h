// A real GL context on the offscreen driver for the world tests, the
// game's projection, and reading pixels back.
#pragma once

#include <cstdint>

#include "math/vec3.h"

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;

// Creates the window and context on first use (with stencil bits when the
// driver gives them); false when no GL context could be made.
bool EnsureWorldContext();
bool WorldContextHasStencil();
// The game's render state, the projection of the game window and a cleared
// frame with the modelview at identity.
void BeginWorldFrame();

struct Pixel {
    int r, g, b;
};
Pixel ReadPixel(int x, int y);  // y from the top
// Where a world point lands in the picture (x, y from the top).
bool ProjectPoint(const Vec3& world, int* x, int* y);
