// A human fighter's controls: five keys (up, down, back, forward, attack)
// or a game controller, sampled at most a hundred times a second and turned
// into a move. A new move begins only from the stance; a holding move
// (walks, guards, the repeating attack) can only be let go.
#pragma once

#include <cstdint>

class Fighter;

enum FighterKey { KeyUp = 0, KeyDown = 1, KeyBack = 2, KeyForward = 3, KeyAttack = 4, kFighterKeyCount = 5 };

// Virtual-key codes of both players' sets, mirrored because player 2
// starts on the other side.
extern const uint16_t player1Keys[kFighterKeyCount];
extern const uint16_t player2Keys[kFighterKeyCount];

extern float keyPollDelay;  // real seconds until the next poll of both players

// Which of the five are held, in FighterKey order.
struct FighterButtons {
    bool held[kFighterKeyCount] = {};
};

// The move a combination of held buttons selects, -1 for none (attack
// alone, or nothing held). The first matching entry of the table wins.
int CombinationMove(const FighterButtons& buttons);

// The buttons of a key set in the key-state array (null: none held).
FighterButtons ReadKeySet(const uint32_t* keyStates, const uint16_t keys[kFighterKeyCount]);

struct GamepadState;
// A player's game controller as that player's keys: the stick towards the
// opponent's starting side is forward (right for player 1, left for
// player 2, as the key sets are mirrored).
FighterButtons ButtonsFromGamepad(const GamepadState& pad, int player);
// Once a frame of the fight: the keys of both sets tapped since the last
// frame wait for the next poll, so a tap shorter than the poll's delay
// still reaches the fighter.
void NoteFighterKeyTaps();
// Player 0's or 1's keys (held, or tapped since the last poll) and game
// controller together. The taps are used up.
FighterButtons ReadPlayerButtons(int player);

// Turns the held buttons into a move of the fighter; does nothing for a
// computer fighter or while the fighter is busy with a move that does not
// hold. The match polls each player's keys and controller together.
void PollFighterKeys(Fighter* f, const FighterButtons& buttons);
