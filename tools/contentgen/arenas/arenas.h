// The three scenery packs and the sky's cloud layer. Each arena is built in
// world units around a round fighting floor at height 0 and written at its
// pack's scale; its textures follow its materials one for one.
#pragma once

#include <string>
#include <vector>

#include "arenas/arena_builder.h"
#include "formats/bmp_writer.h"
#include "formats/ms3d_writer.h"

struct ArenaContent {
    std::string pack;
    int modelId = 0, textureId = 0, soundId = 0;
    Ms3dFile model;
    std::vector<RgbImage> textures;  // bitmap textureId + k for material k
    std::vector<float> ambient;      // mono loop at kSampleRate
    int moonId = 0;                  // 0: the pack has no sky picture of its own
    RgbImage moon;
};

ArenaContent BuildLunarium();
ArenaContent BuildIsland();
ArenaContent BuildCastle();

// The program's cloud layer (model 133): a shallow dome over the eye, seen
// from below, texture coordinates 0..1 across.
Ms3dFile BuildCloudLayer();

// The ambient loops, seamless, about ten seconds each.
std::vector<float> NightTerraceAmbience();  // wind, crickets, distant bells
std::vector<float> SurfAmbience();          // surf and birds
std::vector<float> CastleAmbience();        // wind, flags and crows
