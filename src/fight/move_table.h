// The fight's fixed tables: the 27 moves a fighter can perform (clip,
// rate, holding loop, striking joints and points), the distances at which
// each move keeps away from and reaches the opponent, and the answers to
// each attack.
#pragma once

#include <cstdint>

constexpr int kMoveCount = 27;

// Moves by name, where the code refers to a single one.
enum MoveId : int32_t {
    MoveReturnToStance = 0,
    MoveStance = 1,
    MoveWalkForward = 2,
    MoveWalkBack = 3,
    MoveEvadeBackDown = 4,
    MoveEvadeForwardDown = 5,
    MoveAttackUp = 6,
    MoveAttackForward = 7,
    MoveKick = 8,
    MoveAttackBackUp = 9,
    MoveHeadButt = 10,
    MoveRepeatingAttack = 11,
    MoveHeavySwing = 12,
    MoveLowAttack = 13,
    MoveGuardBackUp = 14,
    MoveGuardForwardUp = 15,
    MoveGuardDown = 16,
    MoveEvadeUp = 17,
    MoveHitHigh = 18,
    MoveHitLow = 19,
    MoveFirstDeath = 20,
    MoveLastDeath = 23,
    MoveFirstVictory = 24,
    MoveLastVictory = 26,
};

struct MoveInfo {
    int32_t firstFrame, lastFrame;  // frames of the body skeleton, 24 per second
    float rate;                     // animation milliseconds per second of game time
    bool loops;                     // holds while `holding`: loopLast restarts at loopFirst
    int32_t loopFirst, loopLast;
    int32_t strikeA, strikeB;  // joints of the striking segment, -1: no strike
    int32_t points;            // for a landed hit or a successful parry
};

struct MoveRange {
    float keepAway;  // nearer than this to the opponent, the fighter backs off
    float reach;     // the computer player's distance for starting or answering
};

extern const MoveInfo moveTable[kMoveCount];
extern const MoveRange rangeTable[kMoveCount];
extern const int32_t answerTable[kMoveCount][4];  // the first is the proper answer

// The move classes.
inline bool IsAttack(int move) { return move >= MoveAttackUp && move <= MoveLowAttack; }
inline bool IsGuard(int move) { return move >= MoveGuardBackUp && move <= MoveGuardDown; }
inline bool IsParryGuard(int move) { return move == MoveGuardBackUp || move == MoveGuardForwardUp; }
inline bool IsDying(int move) { return move >= MoveFirstDeath && move <= MoveLastDeath; }
inline bool IsDancing(int move) { return move >= MoveFirstVictory && move <= MoveLastVictory; }
inline bool CanBeHit(int move) { return move < MoveHitHigh; }
inline bool IsValidMove(int move) { return move >= 0 && move < kMoveCount; }
inline int ProperAnswer(int move) { return IsValidMove(move) ? answerTable[move][0] : -1; }

// Milliseconds of animation time at the start of a frame.
constexpr double kMillisecondsPerFrame = 1000.0 / 24.0;
inline float FrameTime(int frame) { return static_cast<float>(frame * kMillisecondsPerFrame); }
