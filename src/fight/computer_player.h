// The computer player: a fighter with isComputer set chooses its own moves
// from the two fighters' moves, their distance and a few random draws. Its
// skill is one number, `aggression`, the percentage-like chance of reacting
// well; each new opponent of a match gets a higher one.
#pragma once

class Fighter;

// Called by UpdateFighter once the countdown is over; acts through SetMove.
void DecideComputerMove(Fighter* f);
