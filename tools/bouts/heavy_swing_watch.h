// What becomes of the heavy swings of a run, watched from outside the
// fight once a frame: whether the opponent answered each one (started one
// of its answers while it was on, and how early), whether it landed
// nonetheless, and what she was doing when it landed.
#pragma once

#include <cstdint>

#include "fight/move_table.h"

namespace headless {

struct HeavySwingWatch {
    int64_t thrown = 0;             // swings started against a standing opponent
    int64_t answered = 0;           // ...answered while they were on
    int64_t answeredEarly = 0;      // ...answered within the first kEarlyAnswer seconds
    int64_t landedAnswered = 0;     // answered swings that landed all the same
    int64_t landedUnanswered = 0;
    int64_t beheadings = 0;
    int64_t landedOn[kMoveCount] = {};  // landed swings by the move the victim was in
    // Seconds into the swing within which an answer's duck is in time.
    static constexpr double kEarlyAnswer = 0.35;

    void Watch(double gameSeconds);  // after every frame of a bout

  private:
    struct Swing {
        bool on = false;
        bool answered = false;
        double start = 0;
        int victimMove = 1;    // the victim's move the frame before
        int attackerMove = 1;  // the attacker's
    };
    Swing swings_[2];
};

}  // namespace headless
