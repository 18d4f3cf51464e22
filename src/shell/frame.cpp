// Update and Draw dispatch on the application state. The menus and the
// match add their update and drawing to these switches when they arrive.
#include "shell/frame.h"

#include <GL/gl.h>

#include "audio/sound.h"
#include "shell/app_states.h"
#include "shell/app_globals.h"
#include "core/frame_clock.h"
#include "fight/match.h"
#include "shell/overlay.h"

void Update() {
    AdvanceFrameClock(ReadTimer());
    UpdateMusic();  // the next track, when the last one ended
    UpdateState();
}

void UpdateState() {
    switch (appState) {
    case Startup: RunStartupStep(); break;
    case Transition: RunTransitionStep(); break;
    case FrontEnd: break;         // menu keys and the menu ring
    case Match:
    case ScreensaverDemo: UpdateMatchInput(); break;
    case Splash: UpdateSplash(); break;
    }
}

void Draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);

    // The front end's camera and menu ring, and the match, draw their 3D
    // scenes here; the other states have none. The match steps before it
    // is drawn.
    if (appState == Match || appState == ScreensaverDemo) StepMatch();

    DrawOverlay();

    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glFlush();
}
