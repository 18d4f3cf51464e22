// The shell's answers to the match. Escape pauses a game with a person in
// it and leaves a demo for the front end.
#include "shell/match_host.h"

#include "core/frame_clock.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "frontend/high_scores.h"
#include "frontend/menu.h"
#include "frontend/text_banner.h"
#include "shell/app_states.h"
#include "world/scenery.h"

namespace {

constexpr float kBannerSize = 64;

void ShowMatchBanner(const char* text, float seconds) {
    if (text)
        matchBanner.Show(text, 1, 1, 1, seconds, kBannerSize);
    else
        matchBanner.active = false;
}

void OfferHighScore(const Fighter& loser) { InsertHighScore(loser.score); }

void ChangeArena() {
    LeaveArena();
    ChooseNextScenery();
    EnterArena();
}

void ResetTableCycle(bool restartTimer) {
    showTable = false;
    tableAlpha = 0;
    lettersTyped = 0;
    // A score to be named shows the table at once: the player is waiting.
    if (restartTimer || entrySlot >= 0) tableTimer = 0;
}

void UpdateTableCycle() { UpdateHighScoreCycle(static_cast<float>(scaledDelta)); }

bool MenuKeysReady() { return menuKeysReady; }

// Escape opened the pause page or left the match: that press is used up.
constexpr uint32_t kEscapeKey = 27;
void LatchEscape() { menuKeyLatch[kEscapeKey] = true; }

void OpenPauseMenu() {
    LatchEscape();
    OpenMenu(PagePaused, true);
}

void UpdatePausedMenu() {
    UpdateMenu();
    menuIdleTime = 0;
}

void LeaveMatchForFrontEnd() {
    LatchEscape();
    LeaveState();
    RequestState(FrontEnd);
    OpenMenu(PageMain, false);
}

}  // namespace

void InstallMatchHost() {
    matchHost = MatchHost();
    matchHost.showBanner = ShowMatchBanner;
    matchHost.offerHighScore = OfferHighScore;
    matchHost.changeArena = ChangeArena;
    matchHost.resetHighScoreCycle = ResetTableCycle;
    matchHost.updateHighScoreCycle = UpdateTableCycle;
    matchHost.inputReady = MenuKeysReady;
    matchHost.openPauseMenu = OpenPauseMenu;
    matchHost.updateMenu = UpdatePausedMenu;
    matchHost.handlePauseMenuKeys = HandlePauseMenuKeys;
    matchHost.leaveMatch = LeaveMatchForFrontEnd;
    // The menus change state through the core, which frees the old state here.
    leaveStateRoutine = LeaveState;
}

void StartDemoMatch() { StartMatch(nullptr, true, nullptr, true); }
