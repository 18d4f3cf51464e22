// The content generator's domains. Each writes its files below the output
// folder: program resources into program/, pack content into
// packs/<PackName>/. File names are the ones the resource scripts name.
#pragma once

#include <string>

bool GeneratePictures(const std::string& outDir);   // program bitmaps and icons
bool GenerateSkeletons(const std::string& outDir);  // body and preview skeletons
bool GenerateParts(const std::string& outDir);      // heads, tops, bottoms, weapons, skin textures
bool GenerateSounds(const std::string& outDir);     // program and weapon sounds
bool GenerateArenas(const std::string& outDir);     // scenery packs and the sky's cloud layer
bool GenerateFonts(const std::string& outDir);      // the solid menu font
// Not part of the build's content: every sound as a WAV and a picture of
// its waveform and spectrum, in <outDir>/listening/index.html.
bool GenerateListeningPage(const std::string& outDir);

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);
