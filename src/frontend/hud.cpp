// The HUD, the high-score table, the credits and the front end's lines.
#include "frontend/hud.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/error_report.h"
#include "fight/fighter.h"
#include "frontend/fonts.h"
#include "frontend/high_scores.h"
#include "frontend/text_banner.h"
#include "frontend/text_picture.h"

float hintTimer = 10;

namespace {

constexpr float kBarLength = 200;     // a full health bar, overlay units
constexpr float kBarHeight = 20;
constexpr float kBarFrame = 2;        // the backing's margin round the full bar
constexpr float kBarEaseRate = 2;     // per second of real time
constexpr float kScoreCountRate = 75;  // points per second of real time
constexpr float kHudSize = 20, kHudAlpha = 0.75f;
constexpr float kHudLeft = 5, kHudRight = 1019, kHudTop = 758, kHudSecondLine = 738;
constexpr float kAdvance20 = 15;  // the advance of a size-20 character

constexpr const char* kSecondWebAddress = "www.scuffler3d.example";

const char* const kCredits[] = {
    "Scuffler 3D Interactive Screensaver",
    "Version 1.0 - 25/09/2004",
    "",
    "Lead Programmer..........Ferdo Quillamy",
    "Other Programmers........Ferdo Quillamy",
    "Game Design and Concept..Ferdo Quillamy",
    "Stunt Double.............Ferdo Quillamy",
    "Character Design.........Ferdo Quillamy",
    "Animation................Ferdo Quillamy",
    "3D Modelling.............Ferdo Quillamy",
    "Background Design........Ferdo Quillamy",
    "Goat Wrangler............Ferdo Quillamy",
    "Testing..................Ferdo Quillamy",
    "Basically Everything!....Ferdo Quillamy",
    "",
    "For more of the net's best",
    "3D screensavers visit:",
    kMakerWebAddress,
    "and",
    kSecondWebAddress,
};

void PictureAt(TextPicture& picture, float x, float y, const char* text, float size, float alpha, float r, float g,
               float b, bool centred) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    DrawTextPicture(picture, text, size, alpha, r, g, b, centred);
    glPopMatrix();
}

TextPicture helpPicture, versionPicture;

// The HUD's lines change only at a hit or a new level, so each is pasted
// from a picture of itself; a score counting up is drawn as text until it
// stops.
enum HudLine { HudHighScore, HudLevel, HudEscape, HudName1, HudScore1, HudName2, HudScore2, HudLineCount };
TextPicture hudPictures[HudLineCount];
// So are the high-score table's and the credits' lines, which stand still
// between the table's fades.
constexpr int kCreditLines = int(sizeof kCredits / sizeof kCredits[0]);
enum TableLine {
    TableHeading, TableTyping, TableController, TableFirstRow, TableLineCount = TableFirstRow + kHighScoreCount
};
TextPicture tablePictures[TableLineCount], creditPictures[1 + kCreditLines];

void HudText(HudLine line, float x, float y, const char* text) {
    PictureAt(hudPictures[line], x, y, text, kHudSize, kHudAlpha, 1, 1, 1, false);
}

// Left-aligned so that it ends at the right edge.
void HudTextRight(HudLine line, float y, const char* text) {
    HudText(line, kHudRight - kAdvance20 * float(std::strlen(text)), y, text);
}

void EaseDisplayedValues(Fighter& f, double realDelta) {
    float health = f.health > 0 ? float(f.health) : 0.0f;
    f.displayedHealthBar += (health * kBarLength / float(kStartHealth) - f.displayedHealthBar) * float(realDelta) * kBarEaseRate;
    if (f.score > f.displayedScore) f.displayedScore += realDelta * kScoreCountRate;
    if (f.score < f.displayedScore) f.displayedScore = f.score;
}

// A bar from the origin `direction` ways (+1 right, -1 left): red at the
// origin, turning to green at its far end as health is full. The corners
// go round the same way for both directions, so culling keeps both bars.
// A rectangle from left to right, top to bottom, counter-clockwise.
void Rectangle(float left, float top, float right, float bottom) {
    glVertex2f(left, top);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
}

// Behind the bar, the whole length it can have, dark, with a light frame
// round it: the bar stands out on any sky, and an empty one still shows.
void HealthBarBacking(float originX, float direction) {
    const float farX = originX + direction * kBarLength;
    const float left = std::fmin(originX, farX) - kBarFrame, right = std::fmax(originX, farX) + kBarFrame;
    const float top = kHudTop + kBarFrame, bottom = kHudTop - kBarHeight - kBarFrame;
    glEnable(GL_BLEND);
    glColor4f(0.05f, 0.05f, 0.08f, 0.6f);
    glBegin(GL_QUADS);
    Rectangle(left, top, right, bottom);
    glEnd();
    glColor4f(1, 1, 1, 0.7f);
    glBegin(GL_LINE_LOOP);
    Rectangle(left, top, right, bottom);
    glEnd();
    glDisable(GL_BLEND);
}

void HealthBar(float originX, float direction, float length) {
    float f = length / kBarLength;
    float farX = originX + direction * length;
    float leftX = direction > 0 ? originX : farX, rightX = direction > 0 ? farX : originX;
    auto colourAt = [&](float x) {
        if (x == originX) glColor3f(1, 0, 0);
        else glColor3f(1 - f, f, 0);
    };
    glDisable(GL_TEXTURE_2D);
    HealthBarBacking(originX, direction);
    glBegin(GL_QUADS);
    colourAt(leftX);
    glVertex2f(leftX, kHudTop);
    glVertex2f(leftX, kHudTop - kBarHeight);
    colourAt(rightX);
    glVertex2f(rightX, kHudTop - kBarHeight);
    glVertex2f(rightX, kHudTop);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void FighterPanel(Fighter& f, int player, double realDelta) {
    EaseDisplayedValues(f, realDelta);
    char name[16], score[32];
    std::snprintf(name, sizeof name, f.isComputer ? "CPU Chick" : "Player %d", player);
    std::snprintf(score, sizeof score, "Score: %d", int(f.displayedScore));
    if (player == 1) {
        HealthBar(kHudLeft, 1, f.displayedHealthBar);
        HudText(HudName1, kHudLeft, kHudTop, name);
        HudText(HudScore1, kHudLeft, kHudSecondLine, score);
    } else {
        HealthBar(kHudRight, -1, f.displayedHealthBar);
        HudTextRight(HudName2, kHudTop, name);
        HudTextRight(HudScore2, kHudSecondLine, score);
    }
}

}  // namespace

void UpdateScreensaverHint(float gameDelta) {
    hintTimer -= gameDelta;
    if (hintTimer >= 0) return;
    hintTimer = kHintSeconds;
    hintBanner.Show("Press Space To Play The Game", 1, 1, 1, 20, 20);
}

void DrawHud(Fighter& fighter1, Fighter& fighter2, bool demo, int level, double realDelta) {
    char line[48];
    std::snprintf(line, sizeof line, "High Score: %d", highScores[0].score);
    PictureAt(hudPictures[HudHighScore], 512, 758, line, kHudSize, kHudAlpha, 1, 1, 1, true);
    if (demo) {
        PictureAt(hudPictures[HudLevel], 512, 738, "DEMO MODE", kHudSize, kHudAlpha, 1, 0, 0, true);
        PictureAt(hudPictures[HudEscape], 512, 20, "Press Escape For Main Menu", kHudSize, kHudAlpha, 1, 1, 1, true);
    } else {
        std::snprintf(line, sizeof line, "Level %d", level);
        PictureAt(hudPictures[HudLevel], 512, 738, line, kHudSize, kHudAlpha, 1, 1, 1, true);
    }
    FighterPanel(fighter1, 1, realDelta);
    FighterPanel(fighter2, 2, realDelta);
}

void DrawHighScoreTable(float alpha, double clock) {
    const char* heading = entrySlot >= 0 ? "New High Score!" : "High Scores";
    PictureAt(tablePictures[TableHeading], 512, 568, heading, 30, alpha, 1, 0, 1, true);
    if (entrySlot >= 0) {
        // The blinking row alone does not say what to do.
        PictureAt(tablePictures[TableTyping], 512, 610, "Type Your Initials - Press Enter When Done", 20, alpha, 1, 1, 0,
                  true);
        PictureAt(tablePictures[TableController], 512, 212, "Controller: Up/Down Picks A Letter, Button Takes It", 20,
                  alpha, 1, 1, 0, true);
    }
    bool blinkRed = (long long)std::floor(clock) % 2 != 0;
    for (int r = 0; r < kHighScoreCount; ++r) {
        char row[32];
        std::snprintf(row, sizeof row, "%3s - %5d", highScores[r].name, highScores[r].score);
        bool red = r == entrySlot && blinkRed;
        PictureAt(tablePictures[TableFirstRow + r], 512, 518 - 30.0f * float(r), row, 30, alpha, 1, red ? 0.0f : 1.0f,
                  red ? 0.0f : 1.0f, true);
    }
}

void DrawCredits() {
    PictureAt(creditPictures[0], 512, 708, "Credits", 30, 1, 1, 0, 1, true);
    for (int line = 1; line <= kCreditLines; ++line) {
        const char* text = kCredits[line - 1];
        if (text[0] != '\0') PictureAt(creditPictures[line], 512, 658 - 30.0f * float(line), text, 30, 1, 1, 1, 1, true);
    }
}

// The two lines never change while the menus show, so each is drawn
// from a picture of itself.
void DrawFrontEndHelp() {
    PictureAt(helpPicture, 512, 20, "Left/Right: Move Menu - Up/Down: Change Option - Enter: Select", 20, 0.5f, 1, 1, 1,
              true);
    char version[128];
    std::snprintf(version, sizeof version, "v1.0 - 25/09/2004 - Visit %s for add-ons!", kMakerWebAddress);
    PictureAt(versionPicture, 512, 748, version, 20, 0.5f, 1, 1, 1, true);
}

void FreeFrontEndHelp() {
    FreeTextPicture(helpPicture);
    FreeTextPicture(versionPicture);
}

void FreeHudPictures() {
    for (TextPicture& picture : hudPictures) FreeTextPicture(picture);
    for (TextPicture& picture : tablePictures) FreeTextPicture(picture);
    for (TextPicture& picture : creditPictures) FreeTextPicture(picture);
}
