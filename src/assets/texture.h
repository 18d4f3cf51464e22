// Textures from bitmap resources: opaque model textures from any module,
// brightness-alpha interface textures of the program, the shared texture
// table, and the material record of drawable meshes. Bitmaps are decoded by
// our own BMP reader straight from the resource bytes.
#pragma once

#include <cstdint>

#include "assets/bitmap_reader.h"
#include "platform/platform.h"

constexpr int kTextureTableSize = 27;
extern uint32_t TextureTable[kTextureTableSize];

// Texture table slots.
enum TextureSlot {
    SlotSplat = 2, SlotClouds = 3, SlotMoon = 4, SlotSun = 5, SlotStar = 6, SlotShadowBlob = 7,
    SlotSkinFirst = 8,  // 8..23: skin, teeth, eyes, lips, hands, feet
    SlotSplash = 24, SlotTitle = 26,
};

struct MeshMaterial {
    uint32_t texture = 0;
    uint8_t mode = 0;
    float transparency = 1.0f;
    float ambient[3] = {0, 0, 0};
};
// Deletes the material's texture unless it belongs to TextureTable.
void ReleaseMeshMaterial(MeshMaterial& material);

// Model texture from bitmap `bitmapId` of `module`: 24-bit, B,G,R swapped to
// R,G,B along the row stride, uploaded with 4-byte row alignment, linear
// filters, no mipmaps. A missing or bad bitmap gives an empty texture name.
uint32_t LoadTexture(PlatformModule* module, int bitmapId);
// Brightness-alpha texture of the program's bitmap into TextureTable[slot].
void LoadAlphaTexture(int bitmapId, int slot);
void DeleteTextureTable();
