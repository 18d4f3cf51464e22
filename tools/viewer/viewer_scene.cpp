// Scene pictures: an arena with two fighters in the ring, from any camera
// shot, in any weather, at any shadow detail; and the arena sheet, every
// arena in every weather it can have, as review output.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/frame_clock.h"
#include "core/settings.h"
#include "scene_stage.h"
#include "viewer.h"
#include "world/camera.h"
#include "world/scenery.h"

namespace {

constexpr int kSceneWidth = 640, kSceneHeight = 480;
constexpr int kTileWidth = 320, kTileHeight = 240;
constexpr uint32_t kSceneSeed = 1234;
constexpr double kSettleSeconds = 2.0;

int IndexOf(const char* name, const char* (*nameOf)(int), int first, int last) {
    for (int i = first; i <= last; ++i)
        if (std::strcmp(name, nameOf(i)) == 0) return i;
    return first - 1;
}

int FindArena(const char* name) {
    for (int i = 0; i < sceneryCount; ++i)
        if (std::strcmp(name, sceneries[i].fileName) == 0 || std::strncmp(name, sceneries[i].fileName, strlen(name)) == 0)
            return i;
    char* end = nullptr;
    const long index = std::strtol(name, &end, 10);
    return (*end == 0 && index >= 0 && index < sceneryCount) ? static_cast<int>(index) : -1;
}

// The two fighters of every scene: different skin, heads, outfits and
// weapons.
int Pick(PartKind kind, int tone, int choice) {
    const int count = CountChoices(kind, tone);
    return count > 0 ? choice % count : 0;
}

void SceneSpecs(CharacterSpec& a, CharacterSpec& b) {
    a = ChoiceSpec(PartHead, 0, Pick(PartHead, 0, 0));
    b = ChoiceSpec(PartHead, 2, Pick(PartHead, 2, 7));
    const CharacterSpec top = ChoiceSpec(PartTop, 2, Pick(PartTop, 2, 3));
    const CharacterSpec bottom = ChoiceSpec(PartBottom, 2, Pick(PartBottom, 2, 5));
    const CharacterSpec weapon = ChoiceSpec(PartWeapon, 2, Pick(PartWeapon, 2, 1));
    b.topPack = top.topPack, b.topModel = top.topModel, b.topTexture = top.topTexture;
    b.bottomPack = bottom.bottomPack, b.bottomModel = bottom.bottomModel, b.bottomTexture = bottom.bottomTexture;
    b.weaponPack = weapon.weaponPack, b.weaponModel = weapon.weaponModel, b.weaponTexture = weapon.weaponTexture;
}

struct Scene {
    CharacterModel fighters[2];
    int detail = -1;
    bool Ready(int wanted) {
        if (detail == wanted) return true;
        if (detail >= 0) FreeStageFighters(fighters);
        CharacterSpec a, b;
        SceneSpecs(a, b);
        fighters[0] = CharacterModel();
        fighters[1] = CharacterModel();
        detail = wanted;
        return BuildStageFighters(fighters, a, b, wanted);
    }
    ~Scene() {
        if (detail >= 0) FreeStageFighters(fighters);
    }
};

RgbImage Shoot(Scene& scene, int arena, int weather, int shot, int detail, int width, int height, int clip = -1,
               double clipSeconds = 0) {
    RgbImage picture;
    if (!scene.Ready(detail) || !EnterStageArena(arena, weather, kSceneSeed + arena)) return picture;
    if (clip >= 0 && clip < kViewerClipCount) {
        PlayClipFor(scene.fighters[0], kViewerClips[clip], clipSeconds);
        PlayClipFor(scene.fighters[1], kViewerClips[clip], clipSeconds * 0.7);
    }
    SettleStage(kSettleSeconds);
    AimStageCamera(shot, scene.fighters);
    DrawStageFrame(scene.fighters, detail, viewerHasStencil, width, height, 0, false);
    return ReadPicture(width, height);
}

}  // namespace

// scene ARENA WEATHER SHOT DETAIL OUT.png [CLIP SECONDS]: with a clip, both
// fighters play it for that long first (the second a little behind).
int RunSceneCommand(int argc, char** argv) {
    if (argc < 5 || !OpenStage()) return 2;
    const int arena = FindArena(argv[0]);
    const int weather = IndexOf(argv[1], StageWeatherName, 0, StageWeatherCount - 1);
    const int shot = IndexOf(argv[2], StageShotName, kShotCameraStart, ShotHold);
    const int detail = IndexOf(argv[3], StageDetailName, 0, 2);
    if (arena < 0 || weather < 0 || shot < kShotCameraStart || detail < 0) {
        std::fprintf(stderr,
                     "scene ARENA(file or index) day|night|day-rain|night-rain "
                     "start|side|orbit|tumble|post|shoulder|hold|kill-spin low|medium|high OUT.png\n");
        CloseStage();
        return 2;
    }
    bool saved = false;
    {
        Scene scene;
        const int clip = argc > 6 ? std::atoi(argv[5]) : -1;
        const double seconds = argc > 6 ? std::atof(argv[6]) : 0;
        const RgbImage picture = Shoot(scene, arena, weather, shot, detail, kSceneWidth, kSceneHeight, clip, seconds);
        saved = picture.width > 0 && SavePng(argv[4], picture);
    }
    CloseStage();
    return saved ? 0 : 1;
}

// arenas [OUT]: the arena sheet (every arena in every weather it can
// have, camera start and side view, HIGH shadows) and one sheet per arena
// with every shot and every shadow detail.
int RunArenaSheet(int argc, char** argv) {
    const std::string folder = argc > 0 ? argv[0] : SCUFFLER_REVIEW_DIR;
    mkdir(folder.c_str(), 0755);
    if (!OpenStage()) return 1;
    bool ok = true;
    {
        Scene scene;
        // The arena sheet: a row per arena, two tiles per weather.
        RgbImage sheet(kTileWidth * 2 * StageWeatherCount, kTileHeight * sceneryCount);
        for (int a = 0; a < sceneryCount; ++a) {
            int column = 0;
            for (int w = 0; w < StageWeatherCount; ++w) {
                if (!StageWeatherAllowed(sceneries[a].flags, w)) continue;
                for (int shot : {kShotCameraStart, static_cast<int>(ShotSideView)}) {
                    RgbImage tile = Shoot(scene, a, w, shot, 2, kTileWidth, kTileHeight);
                    ok = ok && tile.width > 0;
                    if (tile.width > 0) Blit(sheet, tile, column * kTileWidth, a * kTileHeight);
                    ++column;
                }
            }
        }
        ok = ok && SavePng(folder + "/arena_sheet.png", sheet);
        // One sheet per arena: every shot in its first weather, then every
        // weather and every detail in the side view.
        const int shots[] = {kShotCameraStart, ShotSideView, ShotOrbit, ShotTumble, ShotFixedPost, ShotOverShoulder,
                             ShotKillSpin};
        for (int a = 0; a < sceneryCount; ++a) {
            RgbImage arenaSheet(kTileWidth * 7, kTileHeight * 2);
            int first = 0;
            while (first < StageWeatherCount && !StageWeatherAllowed(sceneries[a].flags, first)) ++first;
            for (int s = 0; s < 7; ++s) {
                RgbImage tile = Shoot(scene, a, first, shots[s], 2, kTileWidth, kTileHeight);
                if (tile.width > 0) Blit(arenaSheet, tile, s * kTileWidth, 0);
            }
            int column = 0;
            for (int detail = 0; detail < 3; ++detail) {
                RgbImage tile = Shoot(scene, a, first, ShotSideView, detail, kTileWidth, kTileHeight);
                if (tile.width > 0) Blit(arenaSheet, tile, column++ * kTileWidth, kTileHeight);
            }
            for (int w = 0; w < StageWeatherCount; ++w) {
                if (w == first || !StageWeatherAllowed(sceneries[a].flags, w)) continue;
                RgbImage tile = Shoot(scene, a, w, ShotOrbit, 2, kTileWidth, kTileHeight);
                if (tile.width > 0 && column < 7) Blit(arenaSheet, tile, column++ * kTileWidth, kTileHeight);
            }
            std::string name = sceneries[a].fileName;
            name = name.substr(0, name.find('.'));
            ok = SavePng(folder + "/arena_" + name + ".png", arenaSheet) && ok;
        }
    }
    CloseStage();
    return ok ? 0 : 1;
}
