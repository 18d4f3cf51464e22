// The shell's answers to the match. Escape in a game leaves for the front
// end until the pause menu takes it over.
#include "shell/match_host.h"

#include "core/frame_clock.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "frontend/high_scores.h"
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
    if (restartTimer) tableTimer = 0;
}

void UpdateTableCycle() { UpdateHighScoreCycle(static_cast<float>(scaledDelta)); }

void LeaveMatchForFrontEnd() {
    LeaveState();
    RequestState(FrontEnd);
}

}  // namespace

void InstallMatchHost() {
    matchHost = MatchHost();
    matchHost.showBanner = ShowMatchBanner;
    matchHost.offerHighScore = OfferHighScore;
    matchHost.changeArena = ChangeArena;
    matchHost.resetHighScoreCycle = ResetTableCycle;
    matchHost.updateHighScoreCycle = UpdateTableCycle;
    matchHost.leaveMatch = LeaveMatchForFrontEnd;
}

void StartDemoMatch() { StartMatch(nullptr, true, nullptr, true); }
