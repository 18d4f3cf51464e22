// GL context, cameras, read-back and the clip tables of the viewer.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/part_catalogue.h"
#include "core/file_path.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "formats/png_writer.h"
#include "platform/platform.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "viewer.h"

// Stages single fighters for pictures and checks. StartViewer opens the window and GL context and
// loads the packs; from then on a choice number becomes a spec in ChoiceSpec, a posed fighter in
// BuildViewerCharacter and a moving one in PlayClipFor. A picture starts with BeginPicture, is
// read back by ReadPicture, tiled with Blit and written by SavePng. The functions share the
// window, the global settings and scaledDelta, which stay as the last call left them.
const ViewerClip kViewerClips[] = {
    {"stance", 0, 16, 17, 650, false},          {"walk forward", 0, 157, 169, 450, true},
    {"walk back", 0, 170, 182, 450, true},      {"evade back down", 0, 183, 191, 400, false},
    {"evade forward down", 0, 192, 200, 400, false}, {"attack up", 0, 2, 16, 650, false},
    {"attack forward", 0, 17, 31, 650, false},  {"kick", 0, 32, 46, 650, false},
    {"attack back up", 0, 47, 61, 650, false},  {"head butt", 0, 62, 72, 650, false},
    {"repeating attack", 0, 77, 92, 600, true}, {"heavy swing", 0, 92, 114, 650, false},
    {"low attack", 0, 115, 129, 650, false},    {"guard high back", 0, 130, 138, 800, false},
    {"guard high forward", 0, 139, 147, 800, false}, {"guard low", 0, 148, 156, 650, false},
    {"evade up", 0, 440, 459, 1200, false},     {"hit high", 0, 201, 205, 800, false},
    {"hit low", 0, 206, 210, 800, false},       {"death 1", 0, 211, 233, 550, false},
    {"death 2", 0, 234, 253, 650, false},       {"death 3", 0, 254, 279, 1100, false},
    {"death 4", 0, 280, 310, 650, false},       {"victory 1", 0, 311, 359, 400, true},
    {"victory 2", 0, 361, 403, 500, true},      {"victory 3", 0, 405, 438, 300, true},
    {"preview 0", 1, 28, 40, 250, true},        {"preview 1", 1, 2, 26, 100, true},
    {"preview 2", 1, 42, 60, 200, true},
};
// Table positions carry meaning: the checks treat clip + 1 as the move number, so positions 17 to
// 22 (hit high to death 4) are moves 18 to 23. Inserting or reordering rows shifts which clips
// blend in or snap afterwards.
const int kViewerClipCount = sizeof kViewerClips / sizeof kViewerClips[0];
bool viewerHasStencil = false;

namespace {

constexpr const char* kViewerClass = "ScufflerViewer";

PlatformWindow* window = nullptr;
bool windowShown = false;

// The viewer reads its keys in its own loop (RunInteractive); everything
// else gets the default handling.
intptr_t ViewerWindowProc(PlatformWindow* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PlatformDefaultWindowProc(w, message, wParam, lParam);
}

}  // namespace

// The offscreen driver has to be chosen before the window is created, and the setenv call does not
// overwrite a value already in the environment. A false return undoes nothing: whatever was
// created before the failure stays.
bool StartViewer(const char* dataFolder, bool visible, int width, int height) {
    // Batch runs draw into an offscreen surface even where a display exists.
    if (!visible) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformRegisterWindowClass(kViewerClass, ViewerWindowProc);
    window = PlatformCreateWindow(kViewerClass, "Scuffler 3D viewer", WindowStyleGame, width, height, 0, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "scuffler-viewer: no video window\n");
        return false;
    }
    if (!PlatformCreateGlContext(window, &viewerHasStencil)) {
        std::fprintf(stderr, "scuffler-viewer: no GL context\n");
        return false;
    }
    if (visible) PlatformShowWindow(window);
    windowShown = visible;
    if (!JoinPath(settings.dataPath, sizeof settings.dataPath, dataFolder, "/")) {
        std::fprintf(stderr, "scuffler-viewer: the data folder's path is too long\n");
        return false;
    }
    if (!LoadPartPacks() || !LoadCharacterResources()) {
        std::fprintf(stderr, "scuffler-viewer: cannot load the packs or the character resources from %s\n", dataFolder);
        return false;
    }
    return true;
}

// The resources go first, while the window and its GL context still exist. Clearing the pointer
// keeps a second call from destroying the same window again.
void StopViewer() {
    FreeCharacterResources();
    FreePartPacks();
    if (window != nullptr) PlatformDestroyWindow(window);
    window = nullptr;
    PlatformUnregisterWindowClass(kViewerClass);
}

void BeginPicture(int width, int height, Vec3 eye, Vec3 target) {
    glViewport(0, 0, width, height);
    glClearColor(0.22f, 0.24f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the aspect ratio fractional: 320 by 240 gives 1.33, where integer division
    // would give 1. The height must not be zero.
    gluPerspective(45, double(width) / height, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0);
    // A key light from above and in front, and a cool rim light from behind
    // and above that picks the silhouette out of the background.
    const float key[4] = {0.3f, 0.8f, 1.0f, 0}, rim[4] = {-0.4f, 0.6f, -1.0f, 0};
    const float ambient[4] = {0.38f, 0.38f, 0.4f, 1}, diffuse[4] = {0.85f, 0.83f, 0.8f, 1};
    const float noAmbient[4] = {0, 0, 0, 1}, rimColour[4] = {0.45f, 0.5f, 0.6f, 1};
    // GL transforms a light's position by the modelview matrix current at this call, so setting it
    // after gluLookAt fixes the lights in the world instead of to the camera. The zero fourth
    // component makes them directional.
    glLightfv(GL_LIGHT0, GL_POSITION, key);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, rim);
    glLightfv(GL_LIGHT1, GL_AMBIENT, noAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, rimColour);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Rescales normals to unit length after the modelview transform, so a scaled model is not lit
    // too brightly or too darkly.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    // Only the mode is chosen here; sphere mapping takes effect once GL_TEXTURE_GEN_S and
    // GL_TEXTURE_GEN_T are enabled.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glColor4f(1, 1, 1, 1);
}

void DrawFloor(const CharacterModel& model) {
    constexpr int kSegments = 48;
    constexpr float kFloorRadius = 4.0f, kShadowRadius = 0.55f, kShadowLift = 0.004f;
    // These three groups cover everything changed below except the current colour: the enables,
    // the depth mask and the blend function. The colour is therefore set back to white by hand at
    // the end.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // The floor: a disc that darkens towards its rim, so the ground line reads.
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(0.5f, 0.49f, 0.46f);
    glVertex3f(0, 0, 0);
    glColor3f(0.27f, 0.28f, 0.31f);
    // The inclusive bound repeats the first rim point at a full turn, which closes the fan.
    for (int i = 0; i <= kSegments; ++i) {
        const double a = 2 * M_PI * i / kSegments;
        glVertex3f(float(kFloorRadius * std::cos(a)), 0, float(kFloorRadius * std::sin(a)));
    }
    glEnd();
    // A soft blob shadow under the pelvis, dark at the centre.
    const Vec3 pelvis = model.poses ? MatrixTranslation(model.poses[1].absolute) : Vec3();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The shadow is still tested against depth but leaves none behind, so its transparent rim
    // cannot hide things drawn later. The small lift keeps it from flickering against the floor at
    // height 0.
    glDepthMask(GL_FALSE);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0, 0, 0, 0.55f);
    glVertex3f(pelvis.x, kShadowLift, pelvis.z);
    glColor4f(0, 0, 0, 0);
    for (int i = 0; i <= kSegments; ++i) {
        const double a = 2 * M_PI * i / kSegments;
        // Alpha fades from 0.55 at the centre to 0 at this rim, an ellipse 0.55 wide and 0.44 deep
        // in radius.
        glVertex3f(float(pelvis.x + kShadowRadius * std::cos(a)), kShadowLift,
                   float(pelvis.z + kShadowRadius * 0.8 * std::sin(a)));
    }
    glEnd();
    glPopAttrib();
    glColor4f(1, 1, 1, 1);
}

// Call this before PresentWindow, because a buffer swap leaves the back buffer's contents
// undefined.
RgbImage ReadPicture(int width, int height) {
    RgbImage image(width, height);
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    // The default alignment of 4 would pad rows: at width 321 a row has 963 bytes but would take
    // 964, skewing the picture and running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)  // GL rows run bottom up
        std::copy_n(&rows[size_t(height - 1 - y) * width * 3], size_t(width) * 3, image.At(0, y));
    return image;
}

// Clips at the sheet's right and bottom edges only, so x and y are expected to be zero or more.
void Blit(RgbImage& sheet, const RgbImage& tile, int x, int y) {
    for (int ty = 0; ty < tile.height && y + ty < sheet.height; ++ty)
        for (int tx = 0; tx < tile.width && x + tx < sheet.width; ++tx) {
            const uint8_t* p = tile.At(tx, ty);
            sheet.Set(x + tx, y + ty, p[0], p[1], p[2]);
        }
}

bool SavePng(const std::string& path, const RgbImage& image) {
    if (WritePng(path, image)) return true;
    std::fprintf(stderr, "scuffler-viewer: cannot write %s\n", path.c_str());
    return false;
}

void PresentWindow() {
    if (windowShown) PlatformSwapBuffers(window);
}

// The order matters: the stance is posed once before the soft bodies are created, so they start
// from a posed skeleton. The physics choice is written to the global settings and outlasts the
// call. On failure the model may be partly built, and the caller still has to free it.
bool BuildViewerCharacter(CharacterModel& model, const CharacterSpec& spec, int skeleton, bool physics) {
    settings.wobbles = physics;
    model.spec = spec;
    if (!BuildCharacter(model, &skeletons[skeleton], kCharacterScale)) return false;
    SetAnimation(model, 16, 17, 650, false, true);
    scaledDelta = 1.0 / 60;
    UpdatePose(model);
    if (!CreateCharacterSoftBodies(model)) return false;
    model.softBodySnap = false;
    return true;
}

// A rate of 1000 means 24 frames a second. The kick, frames 32 to 46 at 650, lasts 14 * 1000 / 24
// / 650, about 0.9 s. A rate of 0 holds a frame and counts as no time.
double ClipSeconds(const ViewerClip& clip) {
    return clip.rate > 0 ? (clip.lastFrame - clip.firstFrame) * 1000.0 / 24 / clip.rate : 0;
}

// Starts without blending and advances in fixed steps of a sixtieth, so the result does not depend
// on drawing speed. With zero seconds the clip is set but the pose is not updated.
void PlayClipFor(CharacterModel& model, const ViewerClip& clip, double seconds) {
    SetAnimation(model, clip.firstFrame, clip.lastFrame, clip.rate, clip.loops, false);
    scaledDelta = 1.0 / 60;
    for (double t = 0; t < seconds; t += scaledDelta) UpdatePose(model);
}

// Counts each model once per texture offered for the skin tone, except weapons, which count by
// model alone. A choice number is therefore only meaningful with the tone it was counted for.
int CountChoices(PartKind kind, int skinTone) {
    int count = 0;
    switch (kind) {
        case PartHead:
            for (int p = 0; p < headPackCount; ++p) count += headPacks[p].modelCount * headPacks[p].TextureCount(skinTone);
            break;
        case PartTop:
            for (int p = 0; p < topPackCount; ++p) count += topPacks[p].modelCount * topPacks[p].TextureCount(skinTone);
            break;
        case PartBottom:
            for (int p = 0; p < bottomPackCount; ++p)
                count += bottomPacks[p].modelCount * bottomPacks[p].TextureCount(skinTone);
            break;
        case PartWeapon:
            for (int p = 0; p < weaponPackCount; ++p) count += weaponPacks[p].modelCount;
            break;
    }
    return count;
}

// Texture varies fastest, then model, then pack. If the first pack has 2 models with 3 textures,
// it takes choices 0 to 5; choice 8 leaves 2 for the next pack, which with 3 textures is model 0,
// texture 2. A pack without textures is passed over before the division. Past the last pack the
// outputs stay untouched.
static bool PickPart(const PartPackInfo* packs, int packCount, int skinTone, int choice, int32_t& pack, int32_t& model,
                     int32_t& texture) {
    for (int p = 0; p < packCount; ++p) {
        const int textures = packs[p].TextureCount(skinTone);
        const int here = packs[p].modelCount * textures;
        if (choice < here) {
            pack = p, model = choice / textures, texture = choice % textures;
            return true;
        }
        choice -= here;
    }
    return false;
}

// Fills in only the requested kind of part; the others keep the defaults of CharacterSpec, as does
// the requested one when the choice is out of range.
CharacterSpec ChoiceSpec(PartKind kind, int skinTone, int choice) {
    CharacterSpec spec;
    spec.skinTone = skinTone;
    spec.eyeColour = skinTone;
    spec.lipColour = skinTone;
    switch (kind) {
        case PartHead: PickPart(headPacks, headPackCount, skinTone, choice, spec.headPack, spec.headModel, spec.headTexture); break;
        case PartTop: PickPart(topPacks, topPackCount, skinTone, choice, spec.topPack, spec.topModel, spec.topTexture); break;
        case PartBottom:
            PickPart(bottomPacks, bottomPackCount, skinTone, choice, spec.bottomPack, spec.bottomModel, spec.bottomTexture);
            break;
        case PartWeapon:
            for (int p = 0; p < weaponPackCount; ++p) {
                if (choice < weaponPacks[p].modelCount) {
                    spec.weaponPack = p;
                    // A weapon takes the texture with its own number if there is one, else texture
                    // 0: with a texCount of 3, model 2 gets texture 2 and model 4 gets texture 0.
                    spec.weaponModel = spec.weaponTexture = choice < weaponPacks[p].texCount ? choice : 0;
                    spec.weaponModel = choice;
                    break;
                }
                choice -= weaponPacks[p].modelCount;
            }
            break;
    }
    return spec;
}

const char* PartKindName(PartKind kind) {
    static const char* kNames[] = {"head", "top", "bottom", "weapon"};
    // The names must stay in the order of the PartKind values, which index them directly.
    return kNames[kind];
}
