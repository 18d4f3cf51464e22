// Turning held keys into moves.
#include "fight/fighter_controls.h"

#include "fight/fighter.h"
#include "fight/move_table.h"
#include "platform/platform.h"
#include "core/key_state.h"

// Merges keys and pad into five flags, picks one move from an ordered table by them, and starts
// that move or lets go of the current one. NoteFighterKeyTaps must run before ReadPlayerButtons
// for a short tap to count, since the read merges the waiting taps and clears them. Taps wait per
// player, while keyPollDelay is one value for both.
const uint16_t player1Keys[kFighterKeyCount] = {38, 40, 37, 39, 13};  // arrows, Enter
const uint16_t player2Keys[kFighterKeyCount] = {87, 83, 68, 65, 86};  // W, S, D, A, V

float keyPollDelay = 0.05f;

namespace {

constexpr float kReleasePollDelay = 0.1f;  // after letting go, both players wait this long

FighterButtons waitingTaps[2];  // per player, since that player's last poll

const uint16_t* KeySetOf(int player) { return player == 0 ? player1Keys : player2Keys; }

enum : uint8_t { Up = 1, Down = 2, Back = 4, Forward = 8 };

struct Combination {
    bool attack;
    uint8_t directions;  // all of these held
    int move;
};

// Tested in this order; the first that matches wins.
constexpr Combination kCombinations[] = {
    {true, Forward | Up, 10}, {true, Back | Up, 9},    {true, Forward | Down, 8}, {true, Back | Down, 11},
    {true, Forward, 7},       {true, Up, 6},           {true, Back, 12},          {true, Down, 13},
    {false, Forward | Up, 15}, {false, Back | Up, 14}, {false, Forward | Down, 5}, {false, Back | Down, 4},
    {false, Forward, 2},      {false, Up, 17},         {false, Back, 3},          {false, Down, 16},
};

}  // namespace

int CombinationMove(const FighterButtons& buttons) {
    const uint8_t held = (buttons.held[KeyUp] ? Up : 0) | (buttons.held[KeyDown] ? Down : 0) |
                         (buttons.held[KeyBack] ? Back : 0) | (buttons.held[KeyForward] ? Forward : 0);
    // Directions may be held beyond those an entry needs, so the diagonals must stand before the
    // single directions. Attack with up and forward gives held = 1 + 8 = 9, which matches the
    // first entry, move 10; were {Forward} earlier, it would win with move 7. Attack must match
    // exactly.
    for (const Combination& c : kCombinations)
        if (c.attack == buttons.held[KeyAttack] && (held & c.directions) == c.directions) return c.move;
    return -1;
}

FighterButtons ReadKeySet(const uint32_t* keyStates, const uint16_t keys[kFighterKeyCount]) {
    FighterButtons buttons;
    if (!keyStates) return buttons;
    for (int k = 0; k < kFighterKeyCount; ++k) buttons.held[k] = keys[k] < 256 && keyStates[keys[k]] != 0;
    return buttons;
}

FighterButtons ButtonsFromGamepad(const GamepadState& pad, int player) {
    FighterButtons buttons;
    buttons.held[KeyUp] = pad.up;
    buttons.held[KeyDown] = pad.down;
    buttons.held[KeyForward] = player == 0 ? pad.right : pad.left;
    buttons.held[KeyBack] = player == 0 ? pad.left : pad.right;
    buttons.held[KeyAttack] = pad.button;
    return buttons;
}

void NoteFighterKeyTaps() {
    for (int player = 0; player < 2; ++player)
        for (int k = 0; k < kFighterKeyCount; ++k)
            if (keyTapped[KeySetOf(player)[k]]) waitingTaps[player].held[k] = true;
}

FighterButtons ReadPlayerButtons(int player) {
    FighterButtons buttons = ReadKeySet(keys, KeySetOf(player));
    // KeySetOf takes any player but 0 as the second, but waitingTaps has just two entries, so the
    // index is checked first.
    if (player == 0 || player == 1) {
        for (int k = 0; k < kFighterKeyCount; ++k) buttons.held[k] = buttons.held[k] || waitingTaps[player].held[k];
        waitingTaps[player] = FighterButtons();
    }
    GamepadState pad;
    if (PlatformReadGamepad(player, &pad)) {
        const FighterButtons fromPad = ButtonsFromGamepad(pad, player);
        for (int k = 0; k < kFighterKeyCount; ++k) buttons.held[k] = buttons.held[k] || fromPad.held[k];
    }
    return buttons;
}

void PollFighterKeys(Fighter* f, const FighterButtons& buttons) {
    // The move is validated here because it indexes moveTable next.
    if (!f || f->isComputer || f->move == MoveReturnToStance || !IsValidMove(f->move)) return;
    const bool loops = moveTable[f->move].loops;
    if (f->move != MoveStance && !loops) return;

    const int move = CombinationMove(buttons);
    if (move < 0) {
        // A guard or repeating attack is left to run out, while a walk is cut short through
        // MoveReturnToStance, during which polls are ignored.
        if (loops) {
            f->holding = false;
            if (f->move == MoveWalkForward || f->move == MoveWalkBack) SetMove(f, MoveReturnToStance);
        }
        keyPollDelay = kReleasePollDelay;
        return;
    }
    // A looping move goes on while any combination matches, even another one: changing from
    // forward (2) to up (17) without an empty poll between keeps the walk going.
    if (loops || move == f->move) return;
    SetMove(f, move);
}
