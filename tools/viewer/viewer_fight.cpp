// The fight strip: a real bout of two computer fighters in every arena,
// run by the match itself and drawn the way the game draws it, with a
// frame kept at each moment worth looking at: the countdown, the first
// attack, a parry with its sparks, a hit with blood, the death fall, the
// victory, and the fallen late in the result, just before the fade (lying
// on the ground as still as when she fell). One row per arena.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app_state.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/match_draw.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "scene_stage.h"
#include "viewer.h"
#include "world/scenery.h"

namespace {

constexpr int kTileWidth = 320, kTileHeight = 240, kLabelHeight = 18;
constexpr double kStep = 1.0 / 30;
constexpr double kLongestBout = 150;  // seconds of game time before giving up on a moment
constexpr uint32_t kFightSeed = 2004;

enum Moment { MomentCountdown, MomentAttack, MomentParry, MomentHit, MomentDeath, MomentVictory, MomentFallen, kMomentCount };
const char* const kMomentNames[kMomentCount] = {"countdown", "attack", "parry", "hit", "death fall", "victory",
                                                 "the fallen"};
// How long after a moment begins its frame is kept: long enough for the
// blade to swing, the sparks and blood to fly, the body to fall; the
// fallen in the last seconds of the result, before the fade.
const double kMomentDelay[kMomentCount] = {1.5, 0.35, 0.05, 0.15, 0.9, 4.0, 8.5};

void DrawGameFrame() {
    glViewport(0, 0, kTileWidth, kTileHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kTileWidth) / kTileHeight, 0.5, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    UpdateMatchCamera(kStep);
    DrawMatchScene(viewerHasStencil);
    glDisable(GL_CULL_FACE);
}

// Which moments began this step, given the fighters' state at the last.
struct Watch {
    int health[2] = {kStartHealth, kStartHealth};
    double due[kMomentCount];
    bool kept[kMomentCount] = {};
    Watch() {
        for (double& d : due) d = -1;
    }
    void Begin(Moment m, double now) {
        if (!kept[m] && due[m] < 0) due[m] = now + kMomentDelay[m];
    }
    bool AllKept() const {
        for (bool k : kept)
            if (!k) return false;
        return true;
    }
};

void Notice(Watch& watch, double now) {
    Fighter* f[2] = {fighter1, fighter2};
    if (matchPhase == Countdown) watch.Begin(MomentCountdown, now);
    for (int i = 0; i < 2; ++i) {
        if (matchPhase == Fighting && IsAttack(f[i]->move)) watch.Begin(MomentAttack, now);
        if (f[i]->clashTimer > 0) watch.Begin(MomentParry, now);
        if (f[i]->health < watch.health[i] && f[i]->health > 0) watch.Begin(MomentHit, now);
        if (f[i]->move >= MoveFirstDeath && f[i]->move <= MoveLastDeath) watch.Begin(MomentDeath, now);
        watch.health[i] = f[i]->health;
    }
    if (matchPhase == BoutOver) {
        watch.Begin(MomentVictory, now);
        watch.Begin(MomentFallen, now);
    }
}

// One arena's row: false when the arena or the match could not be made.
bool FightRow(int arena, RgbImage& sheet, int row) {
    currentScenery = arena;
    SeedRandom(kFightSeed + uint32_t(arena));
    InitArena();
    if (!StartMatch(nullptr, true, nullptr, true)) {
        ShutdownArena();
        return false;
    }
    appState = ScreensaverDemo;
    Watch watch;
    double now = 0;
    const int y = row * (kTileHeight + kLabelHeight);
    while (now < kLongestBout && !watch.AllKept() && fighter1 && fighter2) {
        now += kStep;
        AdvanceFrameClock(now);
        StepMatch();
        if (!fighter1 || !fighter2 || (matchPhase == Countdown && level > 1)) break;  // the next bout began
        Notice(watch, now);
        DrawGameFrame();
        for (int m = 0; m < kMomentCount; ++m) {
            if (watch.kept[m] || watch.due[m] < 0 || now < watch.due[m]) continue;
            Blit(sheet, ReadPicture(kTileWidth, kTileHeight), m * kTileWidth, y + kLabelHeight);
            watch.kept[m] = true;
        }
        if (watch.kept[MomentFallen]) break;  // the last moment of a bout
    }
    for (int m = 0; m < kMomentCount; ++m) {
        std::string label = std::string(sceneries[arena].name) + ": " + kMomentNames[m];
        if (!watch.kept[m]) label += " (did not happen)";
        WriteLabel(sheet, m * kTileWidth, y, kTileWidth, kLabelHeight, label);
    }
    FreeFighters();
    ShutdownArena();
    return true;
}

}  // namespace

int RunFightStrip(int argc, char** argv) {
    const std::string out = argc > 0 ? argv[0] : std::string(SCUFFLER_REVIEW_DIR) + "/fight_strip.png";
    if (!OpenStage()) return 1;
    // One arena by its catalogue position, or all of them.
    int first = 0, last = sceneryCount - 1;
    if (argc > 1) {
        first = last = std::atoi(argv[1]);
        if (first < 0 || first >= sceneryCount) {
            std::fprintf(stderr, "scuffler-viewer: no arena %s (there are %d)\n", argv[1], sceneryCount);
            CloseStage();
            return 2;
        }
    }
    settings.gore = true;
    settings.shadowDetail = viewerHasStencil ? ShadowHigh : ShadowMedium;
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glCullFace(GL_BACK);
    StartTimer();
    RgbImage sheet(kMomentCount * kTileWidth, (last - first + 1) * (kTileHeight + kLabelHeight));
    bool ok = true;
    for (int arena = first; arena <= last; ++arena) ok = FightRow(arena, sheet, arena - first) && ok;
    CloseStage();
    if (!ok) std::fprintf(stderr, "scuffler-viewer: a bout could not be staged\n");
    return ok && SavePng(out, sheet) ? 0 : 1;
}
