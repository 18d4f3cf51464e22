// Banner timing: letters fade in together on game time, a showing banner
// is never replaced, and frozen time freezes the fade.
#include <gtest/gtest.h>

#include <string>

#include "frontend/text_banner.h"

namespace {

// Steps the banner in small slices of game time, as frames would.
void RunFor(TextBanner& banner, float seconds, float step = 1.0f / 64) {
    for (float t = 0; t < seconds - 1e-6f; t += step) banner.Advance(step);
}

TEST(TextBanner, LettersAppearAfterHalfASecondAndAreSolidAfterOne) {
    struct Case {
        float elapsed;
        float alpha;
    };
    const Case cases[] = {{0.0f, -1.0f}, {0.25f, -0.5f}, {0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        TextBanner banner;
        banner.Show("GET READY!", 1, 1, 0, 5, 40);
        RunFor(banner, c.elapsed);
        for (int i = 0; i < banner.length; ++i) EXPECT_NEAR(banner.charAlpha[i], c.alpha, 1e-3f) << c.elapsed;
    }
}

TEST(TextBanner, FadesOutAfterItsTimeAndThenTakesTheNextMessage) {
    TextBanner banner;
    banner.Show("FIRST", 1, 1, 1, 2, 20);
    banner.Show("SECOND", 1, 0, 0, 2, 20);  // ignored: the first is showing
    EXPECT_STREQ(banner.text, "FIRST");
    RunFor(banner, 2.0f + 0.5f);  // half a second into the fade
    EXPECT_TRUE(banner.active);
    EXPECT_NEAR(banner.charAlpha[0], 0.5f, 0.05f);
    banner.Show("SECOND", 1, 0, 0, 2, 20);
    EXPECT_STREQ(banner.text, "FIRST");
    RunFor(banner, 0.6f);
    EXPECT_FALSE(banner.active);
    banner.Show("SECOND", 1, 0, 0, 2, 20);
    EXPECT_TRUE(banner.active);
    EXPECT_STREQ(banner.text, "SECOND");
    EXPECT_EQ(banner.charAlpha[0], -1.0f);
}

TEST(TextBanner, FrozenTimeHoldsTheOpacity) {
    TextBanner banner;
    banner.Show("PAUSED", 1, 1, 1, 1, 20);
    RunFor(banner, 0.75f);
    float held = banner.charAlpha[0];
    for (int frame = 0; frame < 600; ++frame) banner.Advance(0);
    EXPECT_EQ(banner.charAlpha[0], held);
    EXPECT_TRUE(banner.active);
}

TEST(TextBanner, KeepsAtMostItsLengthOfText) {
    TextBanner banner;
    std::string longText(80, 'A');
    banner.Show(longText.c_str(), 1, 1, 1, 1, 20);
    EXPECT_EQ(banner.length, kBannerMaxLength);
    EXPECT_EQ(std::string(banner.text), std::string(kBannerMaxLength, 'A'));
}

}  // namespace
