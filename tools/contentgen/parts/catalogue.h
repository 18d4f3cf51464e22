// What the part packs ship: model ids, texture id lists per skin tone and
// the colourway of every bitmap. The pack getters return the same lists.
#pragma once

#include <string>
#include <vector>

#include "parts/garments.h"
#include "parts/textures.h"

enum PartKind { HeadPart, TopPart, BottomPart };

struct PackModel {
    int id;
    int style;  // head index, TopStyle or BottomStyle
};

struct PartPackContent {
    const char* name;
    PartKind kind;
    bool leather;
    std::vector<PackModel> models;
    std::vector<int> texIds[3];  // light, medium, dark
    bool twoBitmapsPerTexture;   // texture id t uses bitmaps t and t + 1
};

const std::vector<PartPackContent>& PartPacks();

struct ProgramBitmap {
    int id;
    RgbImage (*paint)();
};
// The skin texture set of the program, by bitmap id.
const std::vector<ProgramBitmap>& SkinTextureSet();

// The pack image for texture id `texId` (and the second of a pair).
RgbImage PaintPackBitmap(const PartPackContent& pack, int texId, bool second);
// The skin tone a texture id is listed under.
SkinTone ToneOfTexture(const PartPackContent& pack, int texId);
