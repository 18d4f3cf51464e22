// The program-wide state of the shell.
#include "shell/app_globals.h"

bool screensaverMode = false;
bool previewMode = false;
uint64_t previewParent = 0;
bool hostedMode = false;
bool isProgramLooping = false;
bool startFullscreen = false;

GlWindow* glWindow = nullptr;

// Starting values, with the viewport as large as the screen; they hold until other code assigns
// new ones.
int screenWidth = 1024, screenHeight = 768, screenBits = 32;
int viewportWidth = 1024, viewportHeight = 768;
bool hasStencil = false;
