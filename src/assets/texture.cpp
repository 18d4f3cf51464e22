// GL textures from bitmap resources: opaque model textures, the program's
// brightness-alpha interface textures, and the shared texture table.
//
// Resource bytes are read-only (they live inside the loaded module), so
// every conversion writes into a buffer of its own before the upload.
#include "assets/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>

#include "core/error_report.h"

uint32_t TextureTable[kTextureTableSize] = {};

namespace {

bool FindBitmap(PlatformModule* module, int bitmapId, DecodedBitmap* bitmap) {
    uint32_t size = 0;
    const void* bytes = PlatformFindResource(module, "BITMAP", bitmapId & 0xFFFF, &size);
    return bytes != nullptr && DecodeBitmap(static_cast<const uint8_t*>(bytes), size, bitmap);
}

bool IsTableName(uint32_t name) {
    for (uint32_t held : TextureTable)
        if (held == name) return true;
    return false;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void SetLinearFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// The 24-bit rows as GL wants them: R, G, B, bottom row first (texture
// coordinate t = 0 at the bottom), each row padded as the bitmap pads it,
// which is the 4-byte alignment the upload is told to expect.
void CopySwappedRows(const DecodedBitmap& bitmap, uint8_t* out) {
    size_t stride = size_t(bitmap.stride);
    for (int row = 0; row < bitmap.height; ++row) {
        int stored = bitmap.bottomUp ? row : bitmap.height - 1 - row;
        const uint8_t* from = bitmap.bits + size_t(stored) * stride;
        uint8_t* to = out + size_t(row) * stride;
        std::memcpy(to, from, stride);
        for (int x = 0; x < bitmap.width; ++x) {
            to[x * 3 + 0] = from[x * 3 + 2];
            to[x * 3 + 2] = from[x * 3 + 0];
        }
    }
}

}  // namespace

uint32_t LoadTexture(PlatformModule* module, int bitmapId) {
    GLuint name = 0;
    glGenTextures(1, &name);

    // A missing or unusable bitmap leaves the name without an image: an
    // incomplete texture, which draws as untextured.
    DecodedBitmap bitmap;
    if (!FindBitmap(module, bitmapId, &bitmap) || bitmap.bitsPerPixel != 24) return name;
    uint8_t* rgb = static_cast<uint8_t*>(std::malloc(size_t(bitmap.stride) * size_t(bitmap.height)));
    if (rgb == nullptr) return name;
    CopySwappedRows(bitmap, rgb);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, name);
    SetLinearFilters();
    glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap.width, bitmap.height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    std::free(rgb);
    return name;
}

void LoadAlphaTexture(int bitmapId, int slot) {
    if (slot < 0 || slot >= kTextureTableSize) return;
    DecodedBitmap bitmap;
    if (!FindBitmap(PlatformProgramModule(), bitmapId, &bitmap)) {
        // Same fallback as a missing model texture: a name with no image.
        glGenTextures(1, &TextureTable[slot]);
        return;
    }

    size_t pixelCount = size_t(bitmap.width) * size_t(bitmap.height);
    uint8_t* rgba = static_cast<uint8_t*>(std::malloc(pixelCount * 4));
    if (rgba == nullptr) {
        ShowErrorBox("Error allocating texture memory!!", "Error");
        return;
    }

    // Top row first; alpha is the brightest channel, so black is clear,
    // white opaque and a pure colour as opaque as its strongest channel.
    uint8_t* out = rgba;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x, out += 4) {
            BitmapPixel(bitmap, x, y, &out[0], &out[1], &out[2]);
            uint8_t alpha = out[0];
            if (out[1] > alpha) alpha = out[1];
            if (out[2] > alpha) alpha = out[2];
            out[3] = alpha;
        }

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenTextures(1, &TextureTable[slot]);
    glBindTexture(GL_TEXTURE_2D, TextureTable[slot]);
    // Linear minification samples the full-size image only, so no smaller
    // levels are made; GLU's scaling is kept for a size that GL 1.1 cannot
    // take as it is, and its mipmaps come along with it.
    SetLinearFilters();
    if (!IsPowerOfTwo(bitmap.width) || !IsPowerOfTwo(bitmap.height)) {
        if (gluBuild2DMipmaps(GL_TEXTURE_2D, 4, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba) == 0) {
            std::free(rgba);
            return;
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 4, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::free(rgba);
}

void DeleteTextureTable() {
    glDeleteTextures(kTextureTableSize, TextureTable);
    // The names are gone; nothing may take them for table names any more.
    for (uint32_t& name : TextureTable) name = 0;
}

void ReleaseMeshMaterial(MeshMaterial& material) {
    if (material.texture != 0 && !IsTableName(material.texture)) glDeleteTextures(1, &material.texture);
    material.texture = 0;
    material.transparency = 1.0f;
}
