// A fight with no window: the content the simulation needs (the part-pack
// catalogues, the body skeleton, the scenery catalogue for the arena
// bounds, the arena's model for the camera's sight lines), and one frame
// of a match at a fixed frame time, with the fight camera aimed as the
// picture would aim it (its kill spin holds the fight still) and the fade
// between bouts stood in for. Sparks, blood and splats move as in the
// game; nothing is drawn.
#pragma once

#include <cstdint>

namespace headless {

// The frame rate the fight is stepped at: 60 by default; the screensaver
// on a software renderer draws about 30, and the computer players decide
// once a frame, so the rate changes how they fight.
constexpr int kDefaultFramesPerSecond = 60;
void SetFramesPerSecond(int framesPerSecond);
// The overlay's fade takes half a second of real time either way.
constexpr double kFadeRate = 2.0;

// Loads everything from dataFolder (ending in '/'); false with the reason
// on standard error.
bool LoadContent(const char* dataFolder);
void FreeContent();
// The current arena entered for a new bout: its model for the camera and
// the camera at its start.
void EnterArena();

// How the camera in use shows the fight this frame.
struct CameraWatch {
    int64_t frames = 0;
    int64_t framedFrames = 0;
    double unframedRun = 0;      // seconds the fight has been out of frame until now
    double longestUnframed = 0;  // seconds
    int64_t orbitFrames = 0;     // frames of the orbit shots
    int64_t orbitShortened = 0;  // ...whose eye goal the scenery pulled in towards the target
    void Watch();
};
// The frame clock from zero again, at normal speed: runs that must match
// to the bit start from the same clock.
void RestartClock();
// One frame: the clock, the match step, the particles, the fade and the
// fight camera (whose kill spin holds time still).
void StepFrame();
// Game seconds since LoadContent.
double GameSeconds();

}  // namespace headless
