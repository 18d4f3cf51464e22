// The three shadow techniques run over whole characters, as a match or a
// review picture draws them: the blob under each, the flattened pass, and
// the stencil volumes of every part mesh in the order the counting needs
// (all front passes, then all back passes).
#pragma once

#include "math/vec3.h"

class CharacterModel;

// LOW: one blob per character, spanning its joints in the world.
void DrawCharacterBlobShadows(const CharacterModel* const* models, int count);
// MEDIUM: the characters flattened onto the ground along lightPosition.
void DrawCharacterPlanarShadows(const CharacterModel* const* models, int count, bool stencil);
// HIGH: volumes from `light` (a world point) for every mesh that has shadow
// records; the planes are refreshed from the meshes' current skin first.
void DrawCharacterShadowVolumes(CharacterModel* const* models, int count, const Vec3& light);

// A character's joint positions in the world; returns how many were written.
int CharacterJointPositions(const CharacterModel& model, Vec3* out, int capacity);
