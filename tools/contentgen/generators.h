// The content generator's domains. Each writes its files below the output
// folder: program resources into program/, pack content into
// packs/<PackName>/. File names are the ones the resource scripts name.
#pragma once

#include <string>

bool GeneratePictures(const std::string& outDir);   // program bitmaps and icons
bool GenerateSkeletons(const std::string& outDir);  // body and preview skeletons
bool GenerateParts(const std::string& outDir);      // heads, tops, bottoms, weapons, skin textures
bool GenerateSounds(const std::string& outDir);     // weapon sounds
bool GenerateFonts(const std::string& outDir);      // the solid menu font

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
