// The program-wide state of the shell. It lives here, below every other
// subsystem, so that any library (and any test) can read the mode flags,
// the window and the application state without linking the application.
#include "shell/base/app_globals.h"

bool screensaverMode = false;
bool previewMode = false;
uint64_t previewParent = 0;
bool isProgramLooping = false;
bool startFullscreen = false;
bool quitPosted = false;

GlWindow* glWindow = nullptr;
uint32_t* keys = nullptr;

int screenWidth = 1024, screenHeight = 768, screenBits = 32;
int viewportWidth = 1024, viewportHeight = 768;
bool hasStencil = false;

AppState appState = Startup;
AppState pendingState = Startup;
int transitionStep = 0;
bool demoMatch = false;
bool creditsMatch = false;
float stateTimer = 0.0f;
bool fadeOut = false;
float fadeAlpha = 0.0f;
