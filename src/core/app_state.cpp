/*
 * Holds the variables behind state changes; a request turns the current state into Transition at
 * once, so a second request replaces the first target and restarts the steps.
 */
#include "core/app_state.h"

AppState appState = Startup;
AppState pendingState = Startup;
int transitionStep = 0;
bool demoMatch = false;
bool creditsMatch = false;
float stateTimer = 0.0f;
bool fadeOut = false;
float fadeAlpha = 0.0f;

void RequestState(AppState state) {
    pendingState = state;
    appState = Transition;
    transitionStep = 0;
}

void (*leaveStateRoutine)() = nullptr;

void LeaveRunningState() {
    if (leaveStateRoutine != nullptr) leaveStateRoutine();
}
