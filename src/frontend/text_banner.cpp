// Banner fading and drawing. Every letter starts at alpha -1 and rises at
// 2 a second, so a banner appears after half a second and is solid after
// one; once its time is up the letters fade at 1 a second.
#include "frontend/text_banner.h"

#include <GL/gl.h>

#include "core/frame_clock.h"
#include "frontend/fonts.h"

TextBanner matchBanner;
TextBanner messageBanner;
TextBanner hintBanner;

namespace {

constexpr float kFadeInRate = 2.0f;
constexpr float kFadeOutRate = 1.0f;
constexpr float kStartAlpha = -1.0f;

}  // namespace

void TextBanner::Show(const char* message, float red, float green, float blue, float seconds, float glyphSize) {
    if (active) return;
    active = true;
    remaining = seconds;
    size = glyphSize;
    colour[0] = red, colour[1] = green, colour[2] = blue;
    length = 0;
    while (message[length] != '\0' && length < kBannerMaxLength) {
        text[length] = message[length];
        charAlpha[length] = kStartAlpha;
        ++length;
    }
    text[length] = '\0';
}

void TextBanner::Advance(float gameDelta) {
    if (!active) return;
    remaining -= gameDelta;
    bool fading = remaining < 0;
    bool allGone = true;
    for (int i = 0; i < length; ++i) {
        if (fading) {
            charAlpha[i] -= kFadeOutRate * gameDelta;
            if (charAlpha[i] > 0) allGone = false;
        } else {
            allGone = false;
            charAlpha[i] += kFadeInRate * gameDelta;
            if (charAlpha[i] > 1) charAlpha[i] = 1;
        }
    }
    if (allGone) active = false;
}

void TextBanner::Draw() { Draw(float(scaledDelta)); }

void TextBanner::Draw(float gameDelta) {
    if (!active) return;
    Advance(gameDelta);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glPushMatrix();
    // Centred: the letters step by three quarters of their size.
    glTranslatef(float(-2 - length) * size * kFlatAdvance / 2, 0, 0);
    for (int i = 0; i < length; ++i) {
        glTranslatef(size * kFlatAdvance, 0, 0);
        // A letter still fading in (below zero) draws nothing.
        if (charAlpha[i] > 0) DrawOutlinedGlyph(text[i], size, colour[0], colour[1], colour[2], charAlpha[i]);
    }
    glPopMatrix();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}
