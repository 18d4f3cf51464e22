// The front end's enter step, frame and exit.
#include "frontend/front_end.h"

#include <GL/gl.h>

#include "core/app_state.h"
#include "core/frame_clock.h"
#include "fight/match.h"
#include "frontend/hud.h"
#include "frontend/menu.h"
#include "frontend/player_selection.h"
#include "world/camera.h"
#include "world/scenery.h"
#include "world/world.h"

void EnterFrontEnd() {
    PrepareMenuKeys();
    glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    fadeOut = false;
    fadeAlpha = 1.0f;  // fades in from black
    // A plain light from above and in front of the ring.
    isDaylight = 1;
    isRaining = false;
    lightPosition = Vec3(0, 10, 4);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    ApplyLight();
    glPopMatrix();
    CreatePlayerSelections();
}

void LeaveFrontEnd() {
    FreePlayerSelections();
    FreeFrontEndHelp();
    FreeMenuRingPictures();
}

void UpdateFrontEnd() {
    HandleFrontEndMenuKeys();
    UpdateMenu();
}

void DrawFrontEnd(bool stencil) {
    UpdateFrontEndCamera(frameDelta);
    DrawMenuRing(stencil);
}

void StartMatchFromMenu(const CharacterModel* selection1, bool computer1, const CharacterModel* selection2,
                        bool computer2) {
    // The fighters copy the specs, so the selections may go with the front end.
    const CharacterSpec* spec1 = selection1 != nullptr ? &selection1->spec : nullptr;
    const CharacterSpec* spec2 = selection2 != nullptr ? &selection2->spec : nullptr;
    if (!StartMatch(spec1, computer1, spec2, computer2)) return;
    LeaveRunningState();
    RequestState(Match);
}

void StartIdleDemoMatch() { StartMatchFromMenu(player1Selection, true, player2Selection, true); }
