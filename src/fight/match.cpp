// The match flow: starting a match, the step between bouts, the per-frame
// step with its phases, the players' input and the rules of the result.
#include "fight/match.h"

#include <cmath>

#include "fight/combat.h"
#include "fight/fight_sounds.h"
#include "fight/fighter.h"
#include "fight/fighter_controls.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/key_state.h"
#include "core/frame_clock.h"

Fighter* fighter1 = nullptr;
Fighter* fighter2 = nullptr;
int32_t matchPhase = Countdown;
int32_t savedMatchPhase = Countdown;
float phaseTimer = 0;
int32_t level = 1;
MatchHost matchHost;

namespace {

constexpr const char* kErrorMemory = "Unable to allocate memory!";
constexpr const char* kGetReady = "GET READY!";
constexpr float kGetReadySeconds = 2.0f;
constexpr float kResultSeconds = 5.0f;
constexpr float kPollDelay = 0.01f;  // at most a hundred polls a second
constexpr int kEscapeKey = 27;

void ShowBanner(const char* text, float seconds) {
    if (matchHost.showBanner) matchHost.showBanner(text, seconds);
}

bool AnyHuman() { return !fighter1->isComputer || !fighter2->isComputer; }

// A fighter made and built, or null after the error has been shown.
Fighter* MakeFighter(const CharacterSpec* spec, bool computer) {
    Fighter* f = CreateFighter();
    if (!f) {
        ShowError(kErrorMemory);
        return nullptr;
    }
    f->isComputer = computer;
    if (!SetupFighter(f, spec)) {
        FreeFighter(f);
        return nullptr;
    }
    return f;
}

// Moves a fighter with the joint positions of its last pose, so that the
// first contacts of the bout see it where it now stands.
void PlaceFighter(Fighter* f, const Vec3& at) {
    const Vec3 shift = at - f->position;
    f->position = at;
    for (int j = 0; j < f->jointPositionCount; ++j) f->jointPositions[j] = f->jointPositions[j] + shift;
    f->weaponSegment[0] = f->weaponSegment[0] + shift;
    f->weaponSegment[1] = f->weaponSegment[1] + shift;
    f->angles = Vec3();
    f->orientation = IdentityMatrix();
    f->forward = Vec3(0, 0, 1);
}

// Face to face across the centre, on the z axis one time in three.
void PlaceFighters() {
    fighter1->opponent = fighter2;
    fighter2->opponent = fighter1;
    if (Rand() % 3 >= 2) {
        PlaceFighter(fighter1, Vec3(0, 0, kStartDistance));
        PlaceFighter(fighter2, Vec3(0, 0, -kStartDistance));
    } else {
        PlaceFighter(fighter1, Vec3(-kStartDistance, 0, 0));
        PlaceFighter(fighter2, Vec3(kStartDistance, 0, 0));
    }
}

void BeginCountdown() {
    phaseTimer = kCountdownSeconds;
    matchPhase = Countdown;
    if (AnyHuman()) ShowBanner(kGetReady, kGetReadySeconds);
}

// A lost fighter makes way for a stronger computer fighter; a human's
// score is offered to the table first when the computer beat it.
bool ReplaceIfLost(Fighter*& f, const Fighter* other) {
    if (f->health >= 1) return true;
    if (!f->isComputer && other->isComputer && matchHost.offerHighScore) matchHost.offerHighScore(*f);
    const int aggression = f->aggression;
    FreeFighter(f);
    f = MakeFighter(nullptr, true);
    if (!f) return false;
    f->aggression = Rand() % 5 + 5 + aggression;
    return true;
}

const char* ResultText() {
    const bool alive1 = fighter1->health > 0, alive2 = fighter2->health > 0;
    if (alive1 == alive2) return nullptr;  // both fell in the same frame
    const bool human1 = !fighter1->isComputer, human2 = !fighter2->isComputer;
    if (human1 && human2) return alive1 ? "PLAYER 1 WINS!" : "PLAYER 2 WINS!";
    if (human1) return alive1 ? "YOU WIN!" : "YOU LOSE! GAME OVER!";
    if (human2) return alive2 ? "YOU WIN!" : "YOU LOSE! GAME OVER!";
    return nullptr;
}

void DrawWeapon(const Fighter* f) {
    const int sound = RandomWeaponSound(f->spec.weaponPack, GroupDraw);
    if (sound >= 0) RequestFightSound({f->spec.weaponPack, sound, f->jointPositions[JointHeldR]});
}

void StepPhase() {
    switch (matchPhase) {
    case Countdown:
        phaseTimer = static_cast<float>(phaseTimer - scaledDelta);
        if (phaseTimer < 0) {
            matchPhase = Fighting;
            DrawWeapon(fighter1);
            DrawWeapon(fighter2);
        }
        break;
    case Fighting:
        if (fighter1->health <= 0 || fighter2->health <= 0) {
            phaseTimer = kBoutOverSeconds;
            matchPhase = BoutOver;
            fadeOut = false;
            if (const char* text = ResultText()) ShowBanner(text, kResultSeconds);
        }
        break;
    case BoutOver:
        phaseTimer = static_cast<float>(phaseTimer - scaledDelta);
        if (phaseTimer >= 0) break;
        if (!fadeOut) {
            fadeOut = true;  // the fade to black starts
            fadeAlpha = 0;
        } else if (fadeAlpha >= 1) {
            NextBout();
        }
        break;
    case Paused:
        if (matchHost.updateMenu) matchHost.updateMenu();
        break;
    }
}

// A frame time that is not a number, negative or absurdly long would move
// the fight by nonsense; it moves it by nothing or by the longest frame.
void SanitiseStep() {
    if (!std::isfinite(scaledDelta) || scaledDelta < 0) scaledDelta = 0;
    if (scaledDelta > kMaxFrameDelta) scaledDelta = kMaxFrameDelta;
    if (!std::isfinite(frameDelta) || frameDelta < 0) frameDelta = 0;
    if (frameDelta > kMaxFrameDelta) frameDelta = kMaxFrameDelta;
}

void Pause() {
    savedMatchPhase = matchPhase;
    matchPhase = Paused;
    matchHost.openPauseMenu();
    fadeOut = true;  // the picture dims
    fadeAlpha = 0;
    timeScaleTarget = 0;
}

void LeaveMatch() {
    matchPhase = savedMatchPhase = Countdown;
    fadeOut = false;
    timeScaleTarget = 1;
    ShowBanner(nullptr, 0);
    if (matchHost.leaveMatch) matchHost.leaveMatch();
}

}  // namespace

bool FightUnderway() {
    const int phase = matchPhase == Paused ? savedMatchPhase : matchPhase;
    return phase != Countdown;
}

bool StartMatch(const CharacterSpec* spec1, bool computer1, const CharacterSpec* spec2, bool computer2) {
    FreeFighters();
    fighter1 = MakeFighter(spec1, computer1);
    if (fighter1) fighter2 = MakeFighter(spec2, computer2);
    if (!fighter1 || !fighter2) {
        FreeFighters();
        return false;
    }
    PlaceFighters();
    BeginCountdown();
    savedMatchPhase = Countdown;
    level = 1;
    fadeOut = false;
    fadeAlpha = 1;  // the picture fades in from black
    gameTimeScale = 1;
    timeScaleTarget = 1;
    if (matchHost.resetHighScoreCycle) matchHost.resetHighScoreCycle(true);
    return true;
}

bool NextBout() {
    if (!fighter1 || !fighter2) return false;
    if (!ReplaceIfLost(fighter1, fighter2) || !ReplaceIfLost(fighter2, fighter1)) {
        FreeFighters();
        return false;
    }
    PlaceFighters();
    fighter1->health = fighter2->health = kStartHealth;
    SetMove(fighter1, MoveStance);
    SetMove(fighter2, MoveStance);
    if (matchHost.changeArena) matchHost.changeArena();
    BeginCountdown();
    fadeOut = false;
    level += 1;
    fadeAlpha = 1;
    demoMatch = fighter1->isComputer && fighter2->isComputer;
    if (demoMatch && matchHost.resetHighScoreCycle) matchHost.resetHighScoreCycle(false);
    gameTimeScale = 1;
    timeScaleTarget = 1;
    return true;
}

void StepMatch() {
    SanitiseStep();
    if (fighter1 && fighter2) {
        ResolveContacts(fighter1, fighter2);
        UpdateFighter(fighter1);
        UpdateFighterPose(fighter1);
        UpdateFighter(fighter2);
        UpdateFighterPose(fighter2);
        ConfineToArena(fighter1);
        ConfineToArena(fighter2);
    }
    if (appState == Match && demoMatch && !creditsMatch && matchHost.updateHighScoreCycle)
        matchHost.updateHighScoreCycle();
    if (fighter1 && fighter2) StepPhase();
}

void UpdateMatchInput() {
    if (matchHost.inputReady && !matchHost.inputReady()) return;
    if (matchPhase == Paused) {
        if (matchHost.handlePauseMenuKeys) matchHost.handlePauseMenuKeys();
        return;
    }
    if (KeyHeldOrTapped(kEscapeKey)) {
        if (demoMatch || !matchHost.openPauseMenu || !fighter1 || !fighter2 || !AnyHuman())
            LeaveMatch();
        else
            Pause();
        return;
    }
    SanitiseStep();
    NoteFighterKeyTaps();
    keyPollDelay = static_cast<float>(keyPollDelay - frameDelta);
    if (keyPollDelay > 0) return;
    keyPollDelay = kPollDelay;
    PollFighterKeys(fighter1, ReadPlayerButtons(0));
    PollFighterKeys(fighter2, ReadPlayerButtons(1));
}

void ResumeMatch() {
    if (matchPhase != Paused) return;
    matchPhase = savedMatchPhase;
    fadeOut = false;
    timeScaleTarget = 1;
}

void FreeFighters() {
    FreeFighter(fighter1);
    FreeFighter(fighter2);
    fighter1 = fighter2 = nullptr;
}
