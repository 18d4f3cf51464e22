// The weapon pack Armory1: a katana, a broadsword and a curved sabre, each
// held at the grip origin with the blade along +z, and their textures.
#pragma once

#include <string>

// Writes packs/Armory1/model_<id>.ms3d and bitmap_<id>.bmp below outDir.
bool GenerateWeapons(const std::string& outDir);
