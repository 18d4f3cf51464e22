// A small software rasteriser for looking at generated content without the
// engine: a z-buffered, perspective-correct triangle renderer with per-pixel
// interpolated normals, one directional light and nearest-texel textures
// (or a flat colour). It draws the generator's own mesh data, so a head, a
// top or a whole posed fighter can be rendered to an image and collected
// into a contact sheet PNG.
//
// Typical use:
//   PreviewMesh body = PreviewFromModel(model, {&skin, &hands, &cloth}, &pose);
//   PreviewCanvas canvas = NewPreviewCanvas(256, 384);
//   RenderPreview(body, FrontCamera(...), PreviewLight{}, canvas);
//   SaveContactSheet("sheet.png", {canvas.image, ...}, 6);
#pragma once

#include <string>
#include <vector>

#include "formats/bmp_writer.h"
#include "formats/ms3d_writer.h"
#include "math/vec3.h"

struct PreviewTriangle {
    int v[3] = {0, 0, 0};          // vertex indices
    float s[3] = {}, t[3] = {};    // texture coordinates per corner; t runs down the image
    int image = -1;                // index into PreviewMesh::images, -1 for the flat colour
    uint8_t colour[3] = {200, 200, 200};
};

struct PreviewMesh {
    std::vector<Vec3> positions;  // world units
    std::vector<Vec3> normals;    // one per position
    std::vector<PreviewTriangle> triangles;
    std::vector<const RgbImage*> images;  // not owned
};

struct PreviewCamera {
    Vec3 eye{0, 2, 12}, target{0, 2, 0};
    float fieldOfView = 30;  // vertical, degrees
};

struct PreviewLight {
    Vec3 towardsLight{0.4f, 0.8f, 0.6f};  // need not be unit length
    float ambient = 0.38f, diffuse = 0.72f;
};

struct PreviewCanvas {
    RgbImage image;
    std::vector<float> depth;  // 1/w per pixel, 0 = empty
};

// A canvas filled with a vertical gradient from top to bottom colour.
PreviewCanvas NewPreviewCanvas(int width, int height, const uint8_t top[3] = nullptr,
                               const uint8_t bottom[3] = nullptr);

// Draws every triangle of the mesh into the canvas (no culling: back faces
// are lit with the flipped normal, as a two-sided light would).
void RenderPreview(const PreviewMesh& mesh, const PreviewCamera& camera, const PreviewLight& light,
                   PreviewCanvas& canvas);

// Local joint rotations in degrees (x, y, z, applied as the program applies
// key rotations: z·y·x), one per joint of the model; missing entries are 0.
using PreviewPose = std::vector<Vec3>;

// A model as the engine would draw it: every group but the last, vertices
// skinned rigidly by their joint under the pose (the bind pose when pose is
// null), scaled from model to world units. images[m] textures material m;
// a null or missing image draws the flat colour of the material's diffuse.
PreviewMesh PreviewFromModel(const Ms3dFile& model, const std::vector<const RgbImage*>& images,
                             const PreviewPose* pose = nullptr, float scale = 0.02f);
// Appends b to a (for drawing a whole fighter in one pass).
void AppendPreview(PreviewMesh& a, const PreviewMesh& b);

// Halves an image by averaging 2 x 2 blocks (render large, shrink for smooth edges).
RgbImage HalveImage(const RgbImage& image);

// Tiles laid out left to right, top to bottom, in rows of `columns`, on a
// dark background with a 4-pixel gap; every tile keeps its size, rows and
// columns take the largest tile's size.
RgbImage ContactSheet(const std::vector<RgbImage>& tiles, int columns);
bool SaveContactSheet(const std::string& path, const std::vector<RgbImage>& tiles, int columns);
