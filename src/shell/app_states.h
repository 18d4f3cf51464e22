// Application states: the deferred state change through Transition, whose
// enter list runs one routine per frame while the loading screen shows, the
// start-up loading steps, and the logo splash.
//
// The shell needs every subsystem: it owns the window and the state
// machine and is the only folder that may include the others all at once.
#pragma once

#include "shell/app_globals.h"

// RequestState (core) records the state to enter; callers leaving a
// running state call LeaveState first.
// Frees what the current state owns.
void LeaveState();

// One frame of each state's update.
void RunStartupStep();
void RunTransitionStep();
void UpdateSplash();

// Enter routines (the front end's own is the menus').
void EnterSplash();

// Number of enter routines of a state (0 for states without a list).
int EnterStepCount(AppState state);
int StartupStepCount();

// Set when the window was re-created (the full-screen toggle): start-up
// then reloads what the new GL context lacks and skips the splash.
extern bool windowRecreated;

constexpr float kSplashSeconds = 3.0f;
