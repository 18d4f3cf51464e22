// The fight's running counts.
#include "fight/fight_tally.h"

// The per-move counters touch their arrays only once IsValidMove accepts the number; the two plain
// totals need no such check.
FightTally fightTally;

void CountMoveStarted(int move) {
    if (IsValidMove(move)) ++fightTally.started[move];
}
void CountMoveLanded(int move) {
    if (IsValidMove(move)) ++fightTally.landed[move];
}
void CountDeath(int move) {
    if (IsValidMove(move)) ++fightTally.deaths[move];
}
void CountParry() { ++fightTally.parries; }
void CountBeheading() { ++fightTally.beheadings; }
