// The frame clock: real frame time clamped to 0.1 s, the game time scale
// that eases toward its target, and the scaled delta for the game world.
#pragma once

extern double frameDelta;       // real seconds since the last frame, at most 0.1
extern double gameTimeScale;    // current speed of game time
extern double timeScaleTarget;  // where gameTimeScale is heading
extern double scaledDelta;      // gameTimeScale × frameDelta
extern double gameClock;        // sum of scaledDelta

constexpr double kTimeScaleRate = 2.5;  // per second
constexpr double kMaxFrameDelta = 0.1;

void StartTimer();
double ReadTimer();  // seconds since StartTimer
// Advances the clock to `now` (seconds from ReadTimer).
void AdvanceFrameClock(double now);
