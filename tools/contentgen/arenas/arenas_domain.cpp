// The arenas domain: the three scenery packs' models, textures, ambient
// loops and sky picture, and the program's cloud layer. Setting
// SCUFFLER_ARENA_SHEETS to a folder also renders quick previews of each
// arena there (software-rendered, by day and by night), for looking at the
// set before the game draws it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "arenas/arenas.h"
#include "formats/bmp_writer.h"
#include "formats/wav_writer.h"
#include "generators.h"
#include "preview/preview.h"
#include "sounds/sound_kit.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (WriteFileBytes(path, bytes)) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}

// The file's counts: 16-bit vertex and triangle indices, 8-bit group and
// joint indices.
bool FitsTheFormat(const ArenaContent& arena) {
    const Ms3dFile& m = arena.model;
    if (m.vertices.size() <= 65535 && m.triangles.size() <= 65535 && m.groups.size() <= 255 && m.joints.size() <= 128)
        return true;
    std::fprintf(stderr, "contentgen: %s: %zu vertices, %zu triangles, %zu groups, %zu joints do not fit a model file\n",
                 arena.pack.c_str(), m.vertices.size(), m.triangles.size(), m.groups.size(), m.joints.size());
    return false;
}

bool WriteArena(const std::string& outDir, ArenaContent& arena) {
    if (!FitsTheFormat(arena)) return false;
    const std::string folder = outDir + "/packs/" + arena.pack;
    if (!MakeFolders(folder)) return false;
    if (!Write(folder + "/model_" + std::to_string(arena.modelId) + ".ms3d", EncodeMs3d(arena.model))) return false;
    for (size_t k = 0; k < arena.textures.size(); ++k)
        if (!Write(folder + "/bitmap_" + std::to_string(arena.textureId + int(k)) + ".bmp", EncodeBmp24(arena.textures[k])))
            return false;
    if (!Write(folder + "/wave_" + std::to_string(arena.soundId) + ".wav", EncodeWav16(arena.ambient, 1, kSampleRate)))
        return false;
    if (arena.moonId > 0 && !Write(folder + "/bitmap_" + std::to_string(arena.moonId) + ".bmp", EncodeBmp24(arena.moon)))
        return false;
    return true;
}

// A few views of the arena as the fight camera would take them.
bool RenderArenaSheet(const std::string& folder, const ArenaContent& arena, float scale) {
    std::vector<const RgbImage*> images;
    for (const RgbImage& t : arena.textures) images.push_back(&t);
    Ms3dFile model = arena.model;
    model.groups.push_back({});  // the preview skips a model's last group
    PreviewMesh mesh = PreviewFromModel(model, images, nullptr, scale);
    struct View {
        Vec3 eye, target;
    };
    const View views[] = {
        {{0, 4, 11}, {0, 2, 0}},       {{11, 4, 0}, {0, 2, 0}},     {{-18, 6, -14}, {0, 2, 0}},
        {{9, 18, -9}, {0, 1, 0}},      {{-6, 2.5f, 12}, {0, 3, 0}}, {{20, 4, 10}, {0, 2, 0}},
    };
    std::vector<RgbImage> tiles;
    for (int night = 0; night < 2; ++night)
        for (const View& v : views) {
            const uint8_t dayTop[3] = {110, 120, 230}, dayBottom[3] = {150, 150, 255}, dark[3] = {0, 0, 0};
            PreviewCanvas canvas = NewPreviewCanvas(480, 360, night ? dark : dayTop, night ? dark : dayBottom);
            PreviewCamera camera;
            camera.eye = v.eye;
            camera.target = v.target;
            camera.fieldOfView = 45;
            PreviewLight light;
            light.towardsLight = Vec3(0.3f, 1.0f, 0.4f);
            light.ambient = 0.2f;
            light.diffuse = night ? 0.65f : 1.0f;
            RenderPreview(mesh, camera, light, canvas);
            tiles.push_back(HalveImage(canvas.image));
        }
    return SaveContactSheet(folder + "/arena_" + arena.pack + ".png", tiles, 6);
}

}  // namespace

bool GenerateArenas(const std::string& outDir) {
    struct Entry {
        ArenaContent (*build)();
        float scale;
    };
    const Entry arenas[] = {{BuildLunarium, 0.9f}, {BuildIsland, 0.5f}, {BuildCastle, 0.3f}};
    const char* sheets = std::getenv("SCUFFLER_ARENA_SHEETS");
    if (sheets && !MakeFolders(sheets)) return false;
    for (const Entry& e : arenas) {
        ArenaContent arena = e.build();
        if (!WriteArena(outDir, arena)) return false;
        if (sheets && !RenderArenaSheet(sheets, arena, e.scale)) return false;
    }
    Ms3dFile clouds = BuildCloudLayer();
    return Write(outDir + "/program/model_133.ms3d", EncodeMs3d(clouds));
}
