/*
 * Detects swings from changes in the fighters' moves between one call and the next, with one Swing
 * record per attacker. A call settles a landing first, then a swing that ended, then an answer,
 * then a new start, and stores both moves last for the next comparison.
 */
#include "heavy_swing_watch.h"

#include "fight/fighter.h"
#include "fight/match.h"

namespace headless {

namespace {

bool AnswersTheHeavySwing(int move) {
    for (int i = 0; i < 4; ++i)
        if (answerTable[MoveHeavySwing][i] == move) return true;
    return false;
}

// Relies on the hit, fall and death moves being numbered without a gap between these two ends.
bool IsHitOrFall(int move) { return move >= MoveHitHigh && move <= MoveLastDeath; }

}  // namespace

void HeavySwingWatch::Watch(double gameSeconds) {
    Fighter* const fighters[2] = {fighter1, fighter2};
    for (int i = 0; i < 2; ++i) {
        const Fighter* attacker = fighters[i];
        const Fighter* victim = attacker ? attacker->opponent : nullptr;
        Swing& swing = swings_[i];
        if (!victim) {
            swing = Swing();
            // No move is -1, so a heavy swing already under way when an opponent appears counts as
            // a new one.
            swing.attackerMove = -1;
            continue;
        }
        // A hit lands before the attacker's own step, which may end the
        // swing in the same frame: the victim's change tells either way.
        if (swing.on && IsHitOrFall(victim->move) && !IsHitOrFall(swing.victimMove)) {
            ++(swing.answered ? landedAnswered : landedUnanswered);
            // The victim's present move is already the hit, so the remembered one tells what she
            // was doing.
            ++landedOn[swing.victimMove];
            if (victim->headSevered) ++beheadings;
            swing.on = false;
        }
        if (swing.on && attacker->move != MoveHeavySwing) swing.on = false;
        if (swing.on && !swing.answered && victim->move != swing.victimMove && AnswersTheHeavySwing(victim->move)) {
            swing.answered = true;
            ++answered;
            if (gameSeconds - swing.start <= kEarlyAnswer) ++answeredEarly;
        }
        if (!swing.on && attacker->move == MoveHeavySwing && swing.attackerMove != MoveHeavySwing && CanBeHit(victim->move)) {
            swing = Swing();
            swing.on = true;
            swing.start = gameSeconds;
            ++thrown;
        }
        swing.victimMove = victim->move;
        swing.attackerMove = attacker->move;
    }
}

}  // namespace headless
