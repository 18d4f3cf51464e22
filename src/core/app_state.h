// The application state every subsystem may read and ask to change.
//
// RequestState only records the wish (the state to enter, through
// Transition); the shell's state machine runs the enter routines and
// finishes the change. The picture's fade and the match flags live here
// too, since the fight and the menus set them.
#pragma once

#include <cstdint>

enum AppState : int32_t {
    Startup = -1,
    Transition = 0,
    FrontEnd = 1,
    Match = 2,
    ScreensaverDemo = 3,
    Splash = 4,
};

extern AppState appState;
extern AppState pendingState;  // the state Transition is entering
extern int transitionStep;     // next enter routine (or start-up step)

// Enters `state` through Transition. Callers leaving a running state let
// the shell free it first, with LeaveRunningState.
void RequestState(AppState state);
// Frees what the current state owns, through the routine the shell's
// state machine installs (nothing happens without one).
void LeaveRunningState();
extern void (*leaveStateRoutine)();

extern bool demoMatch;     // a match of two computer fighters started from the menus
extern bool creditsMatch;  // the credits' demo match
extern float stateTimer;   // seconds left in a timed state (the splash)
extern bool fadeOut;       // the picture fades to black (true) or in from black
extern float fadeAlpha;    // darkness of the full-screen fade, 0 to 1
