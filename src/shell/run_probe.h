// Run probe: lets tests and benchmarks drive the real program without a
// special build. It does nothing unless one of these is set:
//
//   SCUFFLER_EXIT_AFTER_FRAMES=N     quit after N drawn frames
//   SCUFFLER_EXIT_AFTER_SECONDS=T    quit after T seconds of drawing
//   SCUFFLER_SEED=N                  start the random numbers from N instead
//                                    of the clock, so two runs (or two
//                                    builds) pick the same arena and fighters
//   SCUFFLER_EXIT_IN_STATE=<State>   quit once that state has been drawn
//                                    for 1 s of the frame clock
//   SCUFFLER_FIXED_STEP=S            advance the frame clock by S seconds
//                                    (at most 0.1) at every frame instead of
//                                    by real time, so that with a seed every
//                                    frame of a run is the same on any
//                                    machine: pictures of two builds compare
//                                    pixel for pixel
//   SCUFFLER_CAPTURE=<folder>        save one frame of each state as
//                                    <folder>/<State>.ppm: the frame drawn
//                                    1 s of the frame clock into the state
//                                    (clamped steps, so a busy machine
//                                    gives the same picture), or its last
//                                    frame when the state ends sooner;
//                                    its first frame, too, as
//                                    <folder>/<State>-first.ppm (where
//                                    the state's fade-in begins)
//   SCUFFLER_CAPTURE_EVERY=S         with SCUFFLER_CAPTURE, also save the
//                                    frames at every S seconds of a
//                                    state's frame clock, as
//                                    <folder>/<State>-1.ppm, -2 and on
//
// With a limit set, the program prints on standard output a line
// "scuffler-probe first-frame <ms>" after its first frame and, at the end,
// one line per state "scuffler-probe state <State> frames <n> work-median
// <ms> period-median <ms> seconds <s>": work is update, draw and GL
// completion; period is the time from one swap's end to the next, paced by
// the display; seconds is the time the state's frames took.
#pragma once

#include "shell/app_globals.h"

void RunProbeStart();
// The time the frame clock advances to: `now`, or the fixed steps so far.
double RunProbeClock(double now);
// The seed SCUFFLER_SEED names, else `clockSeed`.
uint32_t RunProbeSeed(uint32_t clockSeed);
void RunProbeFrameBegin();
void RunProbeFrameDrawn();  // before the buffers are swapped
void RunProbeFrameEnd(GlWindow* window);
void RunProbeFinish();

const char* AppStateName(AppState state);
