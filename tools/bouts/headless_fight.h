// A fight with no window: the content the simulation needs (the part-pack
// catalogues, the body skeleton, the scenery catalogue for the arena
// bounds), and one frame of a match at a fixed frame time, with the parts
// of the frame that the picture would otherwise play (the fade between
// bouts and the time the kill spin holds the fight still) stood in for.
// Sparks, blood and splats move as in the game; nothing is drawn.
#pragma once

namespace headless {

constexpr double kFrameSeconds = 1.0 / 60;
// The kill spin turns the camera once at 80 degrees per second of real time.
constexpr double kKillSpinSeconds = 360.0 / 80.0;
// The overlay's fade takes half a second of real time either way.
constexpr double kFadeRate = 2.0;

// Loads everything from dataFolder (ending in '/'); false with the reason
// on standard error.
bool LoadContent(const char* dataFolder);
void FreeContent();

// The frame clock from zero again, at normal speed: runs that must match
// to the bit start from the same clock.
void RestartClock();
// One frame: the clock, the match step, the particles, the fade and the
// kill spin's hold.
void StepFrame();
// Game seconds since LoadContent.
double GameSeconds();

}  // namespace headless
