// Running counts of what happened in the fight: moves started and landed,
// parries, deaths by fall and beheadings. The simulation only adds to
// them; whoever wants figures (the bouts program, a results page) reads
// and clears them.
#pragma once

#include <cstdint>

#include "fight/move_table.h"

struct FightTally {
    int64_t started[kMoveCount] = {};
    int64_t landed[kMoveCount] = {};
    int64_t deaths[kMoveCount] = {};  // by death move
    int64_t parries = 0;
    int64_t beheadings = 0;
};

extern FightTally fightTally;

void CountMoveStarted(int move);
void CountMoveLanded(int move);
void CountDeath(int move);
void CountParry();
void CountBeheading();
