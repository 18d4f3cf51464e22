/*
 * Dresses whole fighters in the generated parts and saves pictures of them as PNG contact sheets.
 * An Outfit names the models, textures and skin tone; BuildFighter paints the images, builds head,
 * top and bottom and merges them into one mesh, which Shot then renders, directly or through
 * ArenaShot and CloseUp. RenderPartSheets collects the tiles and stops at the first sheet that
 * cannot be saved. Its single Textures store owns the painted images and has to outlive the meshes
 * made from them.
 */
#include "parts/sheets.h"

#include <cmath>
#include <memory>

#include "parts/catalogue.h"
#include "parts/heads.h"
#include "preview/preview.h"
#include "rig/rig.h"

namespace {

// Each image has its own heap allocation, so the pointers from Keep stay valid while the vector
// grows. Nothing is released before the store itself goes, so images add up over all the sheets.
struct Textures {
    std::vector<std::unique_ptr<RgbImage>> owned;
    const RgbImage* Keep(RgbImage image) {
        owned.push_back(std::make_unique<RgbImage>(std::move(image)));
        return owned.back().get();
    }
};

// topModel and bottomModel are positions in the pack's model list, whereas headStyle is the style
// itself. The Tex fields are texture ids taken from the pack's texIds.
struct Outfit {
    int headStyle, headTex;
    const PartPackContent* top;
    int topModel, topTex;
    const PartPackContent* bottom;
    int bottomModel, bottomTex;
    SkinTone tone;
    int eyes = 0, lips = 0;
};

PreviewMesh BuildFighter(const Outfit& o, Textures& t, const PreviewPose* pose) {
    // There is no head pack in Outfit: headTex is always painted from the first pack, so it must
    // be an id from there.
    const PartPackContent& faces = PartPacks()[0];
    const RgbImage* skin = t.Keep(PaintSkin(o.tone));
    std::vector<const RgbImage*> head = {skin, t.Keep(PaintEye(o.eyes)), t.Keep(PaintLips(o.lips)), t.Keep(PaintTeeth()),
                                         t.Keep(PaintPackBitmap(faces, o.headTex, false))};
    std::vector<const RgbImage*> top = {skin, t.Keep(PaintHands(o.tone)), t.Keep(PaintPackBitmap(*o.top, o.topTex, false))};
    std::vector<const RgbImage*> bottom = {skin, t.Keep(PaintFeet(o.tone)),
                                           t.Keep(PaintPackBitmap(*o.bottom, o.bottomTex, false))};
    // Only a pack with two bitmaps per texture supplies this fourth image.
    if (o.bottom->twoBitmapsPerTexture) bottom.push_back(t.Keep(PaintPackBitmap(*o.bottom, o.bottomTex, true)));
    PreviewMesh mesh = PreviewFromModel(BuildHeadModel(o.headStyle), head, pose);
    AppendPreview(mesh, PreviewFromModel(BuildTopModel(TopStyle(o.top->models[size_t(o.topModel)].style)), top, pose));
    AppendPreview(mesh, PreviewFromModel(BuildBottomModel(BottomStyle(o.bottom->models[size_t(o.bottomModel)].style)), bottom, pose));
    return mesh;
}

// Renders at twice the size and halves, for smooth edges.
RgbImage Shot(const PreviewMesh& mesh, int width, int height, const Vec3& eye, const Vec3& target, float fov) {
    PreviewCanvas canvas = NewPreviewCanvas(width * 2, height * 2);
    PreviewCamera camera;
    camera.eye = eye, camera.target = target, camera.fieldOfView = fov;
    RenderPreview(mesh, camera, PreviewLight{}, canvas);
    return HalveImage(canvas.image);
}

// At the size a player sees her: about 200 pixels for a fighter 4 units
// tall, so a 230-pixel tile spans 4.6 units at the camera's distance.
RgbImage ArenaShot(const PreviewMesh& mesh, float angle) {
    constexpr float kDistance = 10;
    // Angle 0 puts the eye on the +z axis, and a growing angle swings it towards +x.
    Vec3 eye{kDistance * std::sin(angle), 2.4f, kDistance * std::cos(angle)};
    // Half of the 4.6 units is 2.3, seen from 10 units away: about 13 degrees, doubled to a field
    // of view of about 26.
    float fov = float(2 * std::atan(2.3 / kDistance) * kRadiansToDegrees);
    return Shot(mesh, 130, 230, eye, {0, 2.05f, 0}, fov);
}

RgbImage CloseUp(const PreviewMesh& mesh, float angle) {
    Vec3 eye{2.2f * std::sin(angle), 3.78f, 2.2f * std::cos(angle)};
    // At 2.2 units, 18 degrees take in about 0.7 units, enough for the head alone.
    return Shot(mesh, 200, 220, eye, {0, 3.68f, 0}, 18);
}

// An unknown name falls back to the first pack instead of failing, so a misspelt one shows up as
// the wrong parts on the sheet. Callers keep the reference, so the list behind PartPacks must stay
// in place while the sheets are drawn.
const PartPackContent& Pack(const char* name) {
    for (const PartPackContent& p : PartPacks())
        if (std::string(p.name) == name) return p;
    return PartPacks()[0];
}

}  // namespace

bool RenderPartSheets(const std::string& folder) {
    Textures t;
    const PartPackContent* tops[] = {&Pack("Uppers1"), &Pack("Uppers2")};
    const PartPackContent* bottoms[] = {&Pack("Lowers1"), &Pack("Lowers2"), &Pack("Lowers3")};
    const PartPackContent& faces = Pack("Faces1");

    // Every head on a varied outfit, in each skin tone, at arena size and close up.
    std::vector<RgbImage> fighters, faceTiles;
    // Each tone adds ten tiles to both lists, five heads with two views each, matching the 10
    // passed to SaveContactSheet.
    for (int tone = 0; tone < 3; ++tone)
        for (int h = 0; h < 5; ++h) {
            const PartPackContent* top = tops[h % 2];
            const PartPackContent* bottom = bottoms[h % 3];
            // The remainders spread the choices over the heads: head 3 wears the second top pack
            // with its model 1 and the first bottom pack. Texture picks wrap at the length of the
            // tone's list, which must not be empty.
            Outfit o{h, faces.texIds[tone][size_t(h) % faces.texIds[tone].size()], top, (h / 2) % 2,
                     top->texIds[tone][size_t(h) % top->texIds[tone].size()], bottom, h == 2 ? 1 : 0,
                     bottom->texIds[tone][size_t(h) % bottom->texIds[tone].size()], SkinTone(tone), h % 3, (h + tone) % 3};
            // Head 2 asks for bottom model 1, which does not exist in a pack with a single model.
            if (bottom->models.size() == 1) o.bottomModel = 0;
            PreviewMesh mesh = BuildFighter(o, t, nullptr);
            fighters.push_back(ArenaShot(mesh, 0.35f));
            fighters.push_back(ArenaShot(mesh, 2.7f));
            faceTiles.push_back(CloseUp(mesh, 0.25f));
            faceTiles.push_back(CloseUp(mesh, 1.9f));
        }
    if (!SaveContactSheet(folder + "/fighters.png", fighters, 10)) return false;
    if (!SaveContactSheet(folder + "/faces.png", faceTiles, 10)) return false;

    // Every model of every pack in every colourway of each tone.
    for (const PartPackContent& pack : PartPacks()) {
        std::vector<RgbImage> tiles;
        for (size_t m = 0; m < pack.models.size(); ++m)
            for (int tone = 0; tone < 3; ++tone)
                for (int tex : pack.texIds[tone]) {
                    // Starts from a fixed outfit and swaps in just the piece under test, so tiles
                    // of one tone differ only in that piece.
                    Outfit o{0, faces.texIds[tone][0], tops[0], 0, tops[0]->texIds[tone][0], bottoms[0], 0,
                             bottoms[0]->texIds[tone][0], SkinTone(tone)};
                    if (pack.kind == HeadPart) o.headStyle = pack.models[m].style, o.headTex = tex;
                    if (pack.kind == TopPart) o.top = &pack, o.topModel = int(m), o.topTex = tex;
                    if (pack.kind == BottomPart) o.bottom = &pack, o.bottomModel = int(m), o.bottomTex = tex;
                    PreviewMesh mesh = BuildFighter(o, t, nullptr);
                    tiles.push_back(pack.kind == HeadPart ? CloseUp(mesh, 0.5f) : ArenaShot(mesh, 0.4f));
                }
        if (!SaveContactSheet(folder + "/pack_" + std::string(pack.name) + ".png", tiles, 9)) return false;
    }

    // Bent: elbows, knees, spine and neck by 60 to 90 degrees.
    PreviewPose pose(kRigJointCount + 4);
    pose[JArmLowerL] = {-80, 0, 0}, pose[JArmLowerR] = {-90, 30, 0};
    pose[JArmUpperL] = {-40, 0, 30}, pose[JArmUpperR] = {60, 0, -20};
    pose[JLegUpperL] = {-80, 0, 0}, pose[JLegLowerL] = {85, 0, 0};
    pose[JLegUpperR] = {20, 0, 0}, pose[JLegLowerR] = {60, 0, 0};
    pose[JSpine2] = {20, 0, 0}, pose[JSpine3] = {20, 15, 0}, pose[JSpine4] = {20, 0, 10};
    pose[JNeck] = {35, 0, 20}, pose[JHead] = {30, 25, 0};
    pose[JFootL] = {30, 0, 0};
    std::vector<RgbImage> bent;
    for (int h = 0; h < 5; ++h) {
        const PartPackContent* top = tops[h % 2];
        const PartPackContent* bottom = bottoms[(h + 1) % 3];
        // The medium tone needs at least four face textures here, and head 4 uses the first again.
        // The bottom model wraps at the pack's own count, while the top pack must have two models.
        Outfit o{h, faces.texIds[1][size_t(h) % 4], top, h % 2, top->texIds[1][0], bottom, h % int(bottom->models.size()),
                 bottom->texIds[1][0], MediumSkin};
        PreviewMesh mesh = BuildFighter(o, t, &pose);
        // Two views from roughly opposite sides, so that a tear hidden in one can show in the
        // other.
        bent.push_back(Shot(mesh, 220, 300, {5.0f, 3.0f, 5.0f}, {0, 2.0f, 0}, 34));
        bent.push_back(Shot(mesh, 220, 300, {-6.0f, 2.2f, -1.0f}, {0, 2.0f, 0}, 34));
    }
    return SaveContactSheet(folder + "/bent.png", bent, 5);
}
