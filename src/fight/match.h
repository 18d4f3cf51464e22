// The match: an endless series of bouts between two fighters. A bout
// counts down three seconds, is fought until one fighter's health is gone,
// lingers ten seconds on the result and fades out; then the loser is
// replaced by a new computer fighter (a human too: a lost game goes on as a
// demo), the survivor is healed and the next bout begins one level higher.
//
// The match reads no window and draws nothing. What it needs from the rest
// of the program (banners, the high-score table, arenas, the pause menu)
// it asks through `matchHost`; an empty entry does nothing.
//
// Needs: characters (the fighters), world (arena bounds, cameras,
// particles, shadows), audio (fight sounds), core and math; never the
// shell or the front end (the match host answers for them).
#pragma once

#include <cstdint>

#include "characters/character.h"

class Fighter;

enum MatchPhase : int32_t { Countdown = 0, Fighting = 1, BoutOver = 2, Paused = 3 };

extern Fighter* fighter1;  // owned; null outside a match
extern Fighter* fighter2;
extern int32_t matchPhase;
extern int32_t savedMatchPhase;  // the phase a pause returns to
extern float phaseTimer;         // seconds left of Countdown and BoutOver
extern int32_t level;            // bouts of this match so far, 1 for the first

constexpr float kCountdownSeconds = 3.0f;
constexpr float kBoutOverSeconds = 10.0f;

struct MatchHost {
    // The match banner: white text for `seconds` at size 64; null text hides it.
    void (*showBanner)(const char* text, float seconds) = nullptr;
    // A lost human fighter's score is offered to the high-score table.
    void (*offerHighScore)(const Fighter& loser) = nullptr;
    // Leave the arena of the bout and enter another one.
    void (*changeArena)() = nullptr;
    // The high-score table's display cycle: start it hidden (restartTimer:
    // its timer too), and run it once a frame in a demo match.
    void (*resetHighScoreCycle)(bool restartTimer) = nullptr;
    void (*updateHighScoreCycle)() = nullptr;
    // Whether the menu keys may be read yet.
    bool (*inputReady)() = nullptr;
    // The pause menu: opened by Escape in a game with a human; while
    // paused, updated each frame and given the keys.
    void (*openPauseMenu)() = nullptr;
    void (*updateMenu)() = nullptr;
    void (*handlePauseMenuKeys)() = nullptr;
    // Escape in a demo match (or in any match while there is no pause
    // menu): leave the match for the front end.
    void (*leaveMatch)() = nullptr;
};

extern MatchHost matchHost;

// Whether the countdown of the bout is over (a pause keeps what it paused).
bool FightUnderway();

// Creates both fighters (random parts where a spec is null) and starts
// the first bout. False when a fighter could not be made (the error has
// been shown).
bool StartMatch(const CharacterSpec* spec1, bool computer1, const CharacterSpec* spec2, bool computer2);
bool NextBout();
// Once per frame in a match, before it is drawn: contacts, both fighters'
// moves and poses, and the phase.
void StepMatch();
// Once per frame in a match: Escape, pause, and the human players' keys.
void UpdateMatchInput();
void FreeFighters();
// "Resume Game": the match goes on in the phase the pause interrupted.
void ResumeMatch();

// Both fighters stand this far from the centre at the start of a bout.
constexpr float kStartDistance = 5.0f;
