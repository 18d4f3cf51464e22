// The game's heads-up display on its own, at 1024 x 768 on the offscreen
// driver with the game's two rasteriser helpers: the processor time a
// frame's HUD adds over a cleared screen, taken three ways in the same run:
//  - every line drawn as outlined text, as when each line is new (its
//    pictures forgotten before every frame);
//  - the lines pasted from their pictures, as through most of a bout;
//  - both scores counting up after a hit, drawn as text while the other
//    lines are pasted.
// The health bars are drawn in all three. The credits of a demo match are
// timed the same way, as text and pasted.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "fight/fighter.h"
#include "frontend/fonts.h"
#include "frontend/hud.h"
#include "platform/platform.h"
#include "process_cpu.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWarmFrames = 10, kBatches = 7, kBatchFrames = 20;
constexpr double kFrameStep = 1.0 / 60;

// The overlay's space as the program sets it up over the 3D picture.
void BeginOverlay() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(kWidth / 1024.0f, kHeight / 768.0f, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

// The best batch's processor time a frame, less that of the cleared
// screen alone, so that what is left is the HUD's.
template <typename Hud>
double HudMs(Hud hud) {
    auto batch = [&](bool withHud) {
        const double start = ProcessCpuMs();
        for (int i = 0; i < kBatchFrames; ++i) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            BeginOverlay();
            if (withHud) hud();
            glFinish();
        }
        return (ProcessCpuMs() - start) / kBatchFrames;
    };
    for (int i = 0; i < kWarmFrames; ++i) batch(true);
    double best = 1e9, bare = 1e9;
    for (int i = 0; i < kBatches; ++i) {
        bare = std::min(bare, batch(false));
        best = std::min(best, batch(true));
    }
    return best - bare;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    PlatformRegisterWindowClass("HudBench", PlatformDefaultWindowProc);
    PlatformWindow* window = PlatformCreateWindow("HudBench", "hud bench", WindowStyleGame, kWidth, kHeight, 0, nullptr);
    if (window == nullptr || !PlatformCreateGlContext(window, nullptr)) {
        std::fprintf(stderr, "bench_hud: no GL window\n");
        return 1;
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.3f, 0.5f, 0.8f, 1);
    LoadFonts(PlatformProgramModule());
    Fighter fighter1, fighter2;
    fighter1.isComputer = false, fighter2.isComputer = true;
    fighter1.score = 1200, fighter2.score = 850;
    fighter1.displayedScore = fighter1.score, fighter2.displayedScore = fighter2.score;

    const int level = 3;
    const double asText = HudMs([&] {
        FreeHudPictures();
        DrawHud(fighter1, fighter2, false, level, kFrameStep);
    });
    const double pasted = HudMs([&] { DrawHud(fighter1, fighter2, false, level, kFrameStep); });
    const double counting = HudMs([&] {
        fighter1.score += 2, fighter2.score += 2;  // never caught up: both counting every frame
        DrawHud(fighter1, fighter2, false, level, kFrameStep);
    });
    const double creditsAsText = HudMs([] {
        FreeHudPictures();
        DrawCredits();
    });
    const double creditsPasted = HudMs([] { DrawCredits(); });
    FreeHudPictures();
    std::printf("HUD of a bout at %d x %d, offscreen llvmpipe (LP_NUM_THREADS=%s), processor time a frame\n", kWidth,
                kHeight, std::getenv("LP_NUM_THREADS"));
    std::printf("  every line as text    %6.2f ms\n", asText);
    std::printf("  pasted                %6.2f ms\n", pasted);
    std::printf("  both scores counting  %6.2f ms\n", counting);
    std::printf("credits of a demo match: as text %.2f ms, pasted %.2f ms\n", creditsAsText, creditsPasted);
    FreeFonts();
    return 0;
}
