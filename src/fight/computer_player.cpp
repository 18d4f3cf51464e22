// The computer player's decision, once per frame of the fight.
//
// Each frame is one decision, so a fighter's chance of answering an attack
// is its aggression out of 110 per frame: the slower the frames, the later
// the answer. The heavy swing is one of the eight free attacks like any
// other; its answers duck under it (the clips see to that), and a fighter
// who does not answer in time may lose her head.
#include "fight/computer_player.h"

#include "core/frame_clock.h"
#include "fight/fighter.h"
#include "fight/move_table.h"
#include "math/random.h"

namespace {

constexpr float kStopWalkDistance = 1.5f;  // a walk ends this near the opponent
constexpr float kApproachDistance = 2.0f;  // farther than this, the idle fighter may walk up
constexpr int kHeavySwingInsight = 50;     // above this aggression, the heavy swing is noticed at once
constexpr int kFreeAttackKinds = 8;        // moves 6..13

// 0.3 s plus steps of 0.1 s: the delay to the next considered decision.
float ThinkTime(int steps) { return (Rand() % steps) * 0.1f + 0.3f; }

bool InReach(double d2, int move) {
    const float reach = rangeTable[move].reach;
    return d2 < reach * reach;
}

// An attack is coming: answer it when it is in reach and the draw says so.
void AnswerAttack(Fighter* f, int attack, double d2) {
    if (!InReach(d2, attack) || Rand() % 110 >= f->aggression || ProperAnswer(attack) <= 0) return;
    const int answer = Rand() % 100 < 70 ? ProperAnswer(attack) : answerTable[attack][Rand() % 4];
    SetMove(f, answer);
    f->thinkTimer = ThinkTime(20);
}

// The opponent is not attacking: attack when in reach, else walk up.
bool TryAttack(Fighter* f, double d2) {
    if (f->move != MoveStance || Rand() % 100 <= 50) return false;
    const int attack = MoveAttackUp + Rand() % kFreeAttackKinds;
    SetMove(f, InReach(d2, attack) ? attack : MoveWalkForward);
    f->thinkTimer = ThinkTime(20);
    return true;
}

void Approach(Fighter* f, double d2) {
    if (f->move == MoveWalkForward || f->move == MoveWalkBack) return;
    if (d2 <= kApproachDistance * kApproachDistance || Rand() % 100 <= 40) return;
    if (Rand() % 100 > 40) SetMove(f, MoveWalkForward);
    f->thinkTimer = ThinkTime(10);
}

}  // namespace

void DecideComputerMove(Fighter* f) {
    if (!f || !f->isComputer || !f->opponent || f->clashTimer > 0) return;
    const int m = f->move, a = f->opponent->move;
    const double d2 = SquaredDistance(GroundPoint(f), GroundPoint(f->opponent));
    const bool walking = m == MoveWalkForward || m == MoveWalkBack;

    if (m == MoveStance) f->thinkTimer = 0;
    f->thinkTimer = static_cast<float>(f->thinkTimer - scaledDelta);
    if (f->thinkTimer > 0 && !walking && a != MoveHeavySwing) return;

    if (walking && (f->thinkTimer < 0 || d2 < kStopWalkDistance * kStopWalkDistance)) {
        f->holding = false;
        SetMove(f, MoveReturnToStance);
        return;
    }
    if (a == MoveHeavySwing && f->thinkTimer > 0) {
        if (f->aggression > kHeavySwingInsight && InReach(d2, MoveHeavySwing) && Rand() % 120 < f->aggression &&
            m != MoveGuardDown)
            f->thinkTimer = 0;  // the next frame decides at once
        return;
    }
    if (m == MoveStance || walking) {
        // A walk that goes on may still answer: the one chance this frame.
        if (IsAttack(a))
            AnswerAttack(f, a, d2);
        else if (!TryAttack(f, d2))
            Approach(f, d2);
        return;
    }
    // Busy: keep holding the right guard a little longer, or let go.
    if (m == ProperAnswer(a) && Rand() % 100 < f->aggression) {
        f->thinkTimer = (Rand() % 5) * 0.1f;
        return;
    }
    if (f->holding) f->holding = false;
}
