// The sky of open arenas: the sun by day or the moon by night as a far
// picture facing the camera, 400 twinkling stars at night, and a layer of
// clouds drifting in a slowly turning wind, whose texture is made from
// noise when the sky is built. The sky moves with the eye.
#pragma once

#include <cstdint>

#include "math/vec3.h"

struct Star {
    Vec3 position;  // offset from the eye, never below the horizon
    float rate = -1;  // brightness per second
    float brightness = 0;  // drawn above 0; above 1 shows at full
};

constexpr int kStarCount = 400;
extern Star* stars;
extern int32_t cloudCover;
extern float cloudSharpness;
extern Vec3 windDirection;
extern float cloudOffset[2];
extern uint32_t cloudList;

// Built by InitArena, freed by ShutdownArena.
void InitSky();
void FreeSky();
// Drawn first in the world, fog on, after the camera and frustum were set.
// `dt` is game time: stars and clouds stand still when it stands still.
void DrawSky(double dt);
void UpdateStars(double dt);
void MoveClouds(double dt);

// The procedural cloud texture into TextureTable[slot].
void GenerateCloudTexture(int slot, int gridSize, int textureSize);
// Its steps, exposed for checking: the wrapping 2x2 box filter (which also
// darkens to 80 %), the bilinear repeat of an n×n grid at period n·s, and
// the cover curve from noise to opacity.
void SmoothImage(const uint8_t* src, uint8_t* dst, int n);
void UpscaleGrid(const uint8_t* grid, int n, uint8_t* image, int size, int s);
uint8_t CloudCover(int value);
// Fills `rgba` (size × size × 4) with the cloud picture for the current
// cloudCover; `work` needs 3 × size × size + 2 × n × n bytes.
void BuildCloudPixels(uint8_t* rgba, uint8_t* work, int n, int size);
