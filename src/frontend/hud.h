// What the overlay draws over the 3D picture besides the fade and the
// loading pictures: the fight's heads-up display, the high-score table and
// the credits roll of demo matches, the front end's help and version
// lines, and the screensaver's hint. All of it in the overlay's virtual
// 1024 x 768 space, origin at the bottom left.
#pragma once

class Fighter;

constexpr float kHintSeconds = 300;
extern float hintTimer;  // game seconds until the screensaver's hint shows again

// Counts the hint down by game time and shows it when it is due.
void UpdateScreensaverHint(float gameDelta);

// Both fighters' health bars, names and scores, the level or "DEMO MODE",
// and the high score. The bars and scores ease towards the fighters'
// values on real time.
void DrawHud(Fighter& fighter1, Fighter& fighter2, bool demo, int level, double realDelta);
// The pictures the lines of the HUD, the high-score table and the credits
// are pasted from, made again when next drawn.
void FreeHudPictures();
void DrawHighScoreTable(float alpha, double gameClock);
void DrawCredits();
void DrawFrontEndHelp();
// The help and version lines' pictures, made again when next drawn.
void FreeFrontEndHelp();
