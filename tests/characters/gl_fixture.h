// A real GL context on the offscreen driver, the fixture packs in the part
// catalogues and the character resources of the fixture program, set up
// once for every test that builds or draws characters.
#pragma once

#include <cstdint>

#include "characters/character.h"
#include "fixture_art.h"

// Creates the context and loads the resources on first use; false when no
// GL context could be made.
bool EnsureCharacterWorld();

// The colour of the first texel of a texture (0, 0, 0 for none).
FixtureColour TextureColour(uint32_t texture);

// A spec over the fixture catalogues.
CharacterSpec FixtureSpec(int skinTone = 0, int headModel = 0, int headTexture = 0);

// Builds, poses once (the preview's still pose) and adds the soft bodies.
bool BuildPosedCharacter(CharacterModel& model, const CharacterSpec& spec, int skeleton = 0);
