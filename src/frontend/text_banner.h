// Text banners: a short message in the flat font whose letters fade in
// together, stay for a while and fade out, on game time (so a banner
// freezes with the game). A banner that is showing is never replaced.
#pragma once

#include <cstdint>

constexpr int kBannerMaxLength = 55;

class TextBanner {
  public:
    TextBanner() = default;

    // Ignored while the banner is showing.
    void Show(const char* message, float red, float green, float blue, float seconds, float glyphSize);
    // Advances the fade by the frame's game time and draws the banner
    // centred on the current origin; nothing when it is not showing.
    void Draw();
    void Draw(float gameDelta);
    // Only the fade, for callers that step a banner they do not draw.
    void Advance(float gameDelta);

    float colour[3] = {1, 1, 1};
    char text[kBannerMaxLength + 1] = {};
    float charAlpha[kBannerMaxLength] = {};
    int32_t length = 0;
    float size = 20;
    bool active = false;
    float remaining = 0;  // seconds of game time before the fade-out
};

extern TextBanner matchBanner;    // match announcements, centre of the screen
extern TextBanner messageBanner;  // sound and music problems
extern TextBanner hintBanner;     // the screensaver's hint, at the bottom
