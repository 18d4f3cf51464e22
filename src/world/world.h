// The world around the fighters: the one light, the fog and sky colour, the
// sun's place, the arena bounds test and the per-frame world drawing (sky,
// arena with its animated parts, particles and splats).
//
// Needs: assets (the scenery packs' models and textures), characters (the
// fighters' meshes for their shadows), core and math; GL for drawing.
#pragma once

#include <cstdint>

#include "math/vec3.h"

struct SceneryInfo;

extern Vec3 lightPosition;   // given to GL light 0 when applied
extern Vec3 sunPosition;     // from the eye, length 80
extern float sunSize;        // half-width of the sun or moon picture
extern float skyColour[3];   // clear and fog colour
extern int32_t skyPictureSlot;  // TextureTable slot of the program's sun or moon

constexpr float kFogStart = 85.0f;
constexpr float kFogEnd = 99.0f;
constexpr float kSunDistance = 80.0f;

// Light 0 from the globals, under the modelview matrix current now;
// enables lighting and the light.
void ApplyLight();
// The light at (0, 10, 4) beside the eye, under an identity modelview, as
// an arena entry starts it.
void ApplyEyeLight();
// A weak light from the camera's side while the fighters are drawn, so a
// fighter seen against the sun is never a silhouette; the sun keeps its
// place and its shadows.
void BeginFighterFill();
void EndFighterFill();
// The diffuse strength the light takes: dimmed at night and in rain.
float LightDiffuse(uint32_t daylight, bool raining);
void SetFog(const float colour[3]);
// Sky colour, clear colour, fog, the sun's place and the light's final
// place for an arena visit. Does not apply the light.
void SetSky(uint32_t daylight);
void PlaceSun();
// Where the light stands for a sun in direction `sun`: on the sun's side
// but never as low as a low sun, 40 units out.
Vec3 LightFromSun(const Vec3& sun);

// Inside the current arena (inclusive limits). The round test is against a
// sphere about the origin, so height counts; the rectangular one ignores it.
bool IsInsideArena(float x, float y, float z);
bool IsInsideScenery(const SceneryInfo& info, float x, float y, float z);

// One frame of the world: rain, fog, sky, arena, particles, splats.
void DrawWorld();
void DrawArena();
// The opaque or the see-through groups of the arena that are in view.
void DrawArenaLayer(bool blended);
// Re-skins the animated parts by the clock advanced `dt` game seconds.
void AnimateArena(double dt);
