// Overlay drawing: 2D set-up, banners, the front end's lines, splash,
// HUD, fade quad, high-score table and credits, pause list and loading
// pictures, in that order.
#include "shell/overlay.h"

#include <GL/gl.h>

#include "assets/texture.h"
#include "fight/match.h"
#include "frontend/fonts.h"
#include "frontend/high_scores.h"
#include "frontend/hud.h"
#include "frontend/menu.h"
#include "frontend/text_banner.h"
#include "shell/app_globals.h"
#include "core/frame_clock.h"
#include "shell/gl_window.h"

namespace {

constexpr float kFadeInRate = 2.0f;  // the fade clears at twice real time

// A textured rectangle centred at (x, y); texture row 1 at the top.
void DrawPicture(uint32_t texture, float x, float y, float width, float height) {
    float left = x - width / 2, right = x + width / 2;
    float bottom = y - height / 2, top = y + height / 2;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1); glVertex2f(left, top);
    glTexCoord2f(0, 0); glVertex2f(left, bottom);
    glTexCoord2f(1, 0); glVertex2f(right, bottom);
    glTexCoord2f(1, 1); glVertex2f(right, top);
    glEnd();
}

// The overlay's virtual space is 4:3 and stretches with the screen; a
// picture's width in that space that keeps its proportions on this one.
float KeepProportions(float width) {
    float screenAspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight);
    return width * (kOverlayWidth / kOverlayHeight) / screenAspect;
}

constexpr float kPausedDim = 0.35f;  // the fight behind the pause list

bool InMatch() { return appState == Match || appState == ScreensaverDemo; }
bool MatchPaused() { return InMatch() && fighter1 != nullptr && matchPhase == Paused; }

void AdvanceFade() {
    float delta = static_cast<float>(frameDelta);
    if (fadeOut) {
        if (fadeAlpha < 1.0f) fadeAlpha += delta;
        if (fadeAlpha > 1.0f) fadeAlpha = 1.0f;
        if (MatchPaused() && fadeAlpha > kPausedDim) fadeAlpha = kPausedDim;
    } else {
        if (fadeAlpha > 0.0f) fadeAlpha -= kFadeInRate * delta;
        if (fadeAlpha < 0.0f) fadeAlpha = 0.0f;
    }
}

void Begin2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewportWidth, 0, viewportHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(viewportWidth / kOverlayWidth, viewportHeight / kOverlayHeight, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void End2D() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    ReshapeViewport(viewportWidth, viewportHeight);
}

// A complete fade hides everything drawn so far: clearing the colour
// buffer to black costs the software rasteriser far less than blending a
// full-screen quad over it.
void ClearToBlack() {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

void DrawFadeQuad() {
    if (fadeAlpha <= 0.0f) return;
    if (fadeAlpha >= 1.0f) {
        ClearToBlack();
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, 0, fadeAlpha);
    glEnable(GL_BLEND);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(kOverlayWidth, 0);
    glVertex2f(kOverlayWidth, kOverlayHeight);
    glVertex2f(0, kOverlayHeight);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void DrawBannerAt(TextBanner& banner, float x, float y) {
    if (!banner.active) return;
    glPushMatrix();
    glTranslatef(x, y, 0);
    banner.Draw();
    glPopMatrix();
}

void DrawBanners() {
    // The pause list stands where the result is; the result waits behind it.
    if (appState == Match && !MatchPaused()) DrawBannerAt(matchBanner, 512, 384);
    DrawBannerAt(messageBanner, 512, 192);
    if (appState == ScreensaverDemo) DrawBannerAt(hintBanner, 512, 20);
}

void DrawLoadingPictures() {
    bool showTitle = appState == Startup || (appState == Transition && pendingState == Splash);
    if (showTitle) {
        DrawPicture(TextureTable[SlotTitle], 512, 576, KeepProportions(600), 300);
    } else if (appState == Transition) {
        DrawLoadingText();
    }
}

}  // namespace

void DrawLoadingText() {
    glPushMatrix();
    glTranslatef(512, 384, 0);
    DrawText2D("Loading...", 20, 1, 1, 1, 1, true);
    glPopMatrix();
}

void DrawOverlay() {
    AdvanceFade();

    // Only where Space turns the screensaver into the game: a host's
    // screensaver and previews refuse it.
    if (screensaverMode && !previewMode && !hostedMode) UpdateScreensaverHint(static_cast<float>(scaledDelta));

    // The screensaver's fight stays clean while there is nothing to show.
    bool anyBanner = matchBanner.active || messageBanner.active || hintBanner.active;
    if (appState == ScreensaverDemo && !anyBanner && fadeAlpha <= 0.0f) return;

    Begin2D();
    if (!previewMode) {
        DrawBanners();
        if (appState == FrontEnd) DrawFrontEndHelp();
        if (appState == Splash) DrawPicture(TextureTable[SlotSplash], 512, 384, KeepProportions(600), 600);
        if (appState == Match && fighter1 != nullptr && fighter2 != nullptr)
            DrawHud(*fighter1, *fighter2, demoMatch, level, frameDelta);
    }
    DrawFadeQuad();
    if (appState == Match && demoMatch) {
        if (tableAlpha > 0) DrawHighScoreTable(tableAlpha, gameClock);
        if (creditsMatch) DrawCredits();
    }
    if (MatchPaused()) DrawMenuList();
    DrawLoadingPictures();
    End2D();
}
