// Choosing parts for a character: a selection drawn at random from the
// part-pack catalogues, and the repair of one whose indices name no part.
#pragma once

#include "characters/character.h"

// Every choice at random, in a fixed order of draws: eye colour, lip
// colour, skin tone; then pack, model and texture (for the skin tone) of
// the head, the top and the bottom; then the weapon's pack and model. The
// weapon's texture is its model.
CharacterSpec RandomCharacterSpec();
// Every index that is not below its count becomes 0, in the order pack,
// model, texture for the head, top and bottom, then the weapon's pack and
// model; the weapon's texture is set to its model.
void ValidateCharacterSpec(CharacterSpec& spec);
