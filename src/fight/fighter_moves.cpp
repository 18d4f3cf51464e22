// The move state machine: starting a move (its clip, root motion and
// sounds), turning to face the opponent, and the per-frame step that loops
// holding moves, ends finished ones, lets the fallen fighter's eyes close
// and draws and sheathes the retractable blade.
#include <cmath>

#include "characters/pose.h"
#include "fight/computer_player.h"
#include "fight/fight_sounds.h"
#include "fight/fight_tally.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "core/frame_clock.h"

namespace {

constexpr float kBlendRate = 4.0f;       // blend into an ordinary move, per second
constexpr float kReactionBlendRate = 6.0f;  // into a hit reaction or a death fall
constexpr float kTurnRate = 2.0f;        // facing the opponent
constexpr float kTrailShiftSeconds = 0.015f;
constexpr int kFallSoundFrame = 5;       // frames into a death fall when the body lands
constexpr int kSheatheFrame = 6;         // frames into a death fall when the blade retracts

Vec3 JointAt(const Fighter* f, int joint) {
    if (!f->jointPositions || joint < 0 || joint >= f->jointPositionCount) return f->position;
    return f->jointPositions[joint];
}

void PlayEffect(const Fighter* f, int effect, int joint) { RequestFightSound({-1, effect, JointAt(f, joint)}); }

void PlayWeaponSound(const Fighter* f, int sound, int joint) {
    if (sound >= 0) RequestFightSound({f->spec.weaponPack, sound, JointAt(f, joint)});
}

// Moves whose step carried the root away from its reference: the carried
// displacement went into `position`, so the blend must not carry it again.
bool CarriesRoot(int move) {
    switch (move) {
    case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 12: case 17: return true;
    default: return false;
    }
}

// Moves after which the soft bodies follow the body rigidly for one frame.
bool SnapsSoftBodies(int move) {
    switch (move) {
    case 2: case 3: case 4: case 5: case 9: case 12: case 17: case 18: case 19: return true;
    default: return IsDying(move);
    }
}

void StartMoveSounds(Fighter* f, int move) {
    switch (move) {
    case MoveWalkForward:
    case MoveWalkBack:
        f->loopSound = kEffectStep;
        PlayEffect(f, kEffectStep, JointRoot);
        break;
    case MoveEvadeBackDown:
    case MoveEvadeForwardDown:
        PlayEffect(f, kEffectStep, JointRoot);
        break;
    case MoveAttackUp:
    case MoveAttackForward:
    case MoveAttackBackUp:
    case MoveHeavySwing:
    case MoveLowAttack:
        PlayWeaponSound(f, RandomWeaponSound(f->spec.weaponPack, GroupSwing), JointHeldR);
        break;
    case MoveKick:
    case MoveEvadeUp:
        PlayEffect(f, kEffectWhoosh, JointHeldR);
        break;
    case MoveRepeatingAttack:
        f->loopSound = RandomWeaponSound(f->spec.weaponPack, GroupSwing);
        PlayWeaponSound(f, f->loopSound, JointHeldR);
        break;
    default:
        break;
    }
}

bool LoopPointReached(const Fighter* f, const MoveInfo& info) {
    return f->currentTime >= FrameTime(info.loopLast) || f->currentTime >= f->clipEnd;
}

void RestartLoop(Fighter* f, const MoveInfo& info) {
    PlayClip(f, info.loopFirst, info.lastFrame, info.rate, false);
}

// Holding moves loop; others end at the clip's end, into the stance or,
// when the opponent is falling, into a victory dance.
void StepLivingMove(Fighter* f) {
    const MoveInfo& info = moveTable[f->move];
    if (f->holding) {
        if (!LoopPointReached(f, info)) return;
        RestartLoop(f, info);
        if (f->move == MoveRepeatingAttack)
            PlayWeaponSound(f, f->loopSound, JointHeldR);
        else if (f->loopSound >= 0)
            PlayEffect(f, f->loopSound, JointRoot);
        return;
    }
    if (f->currentTime < f->clipEnd) return;
    if (f->opponent && IsDying(f->opponent->move))
        SetMove(f, MoveFirstVictory + Rand() % 3);
    else
        SetMove(f, MoveStance);
}

void StepFallenMove(Fighter* f) {
    if (IsDying(f->move)) {
        UpdateBloodSpurts(f);
        const MoveInfo& info = moveTable[f->move];
        if (f->loopSound < 0 && f->currentTime > FrameTime(info.firstFrame + kFallSoundFrame)) {
            f->loopSound = 0;
            PlayEffect(f, kEffectFallFirst + Rand() % kEffectFallCount, JointRoot);
        }
    }
    const MoveInfo& info = moveTable[f->move];
    if (info.loops && LoopPointReached(f, info)) RestartLoop(f, info);
}

void StepMove(Fighter* f) {
    if (f->move == MoveReturnToStance) {
        if (f->currentTime > f->clipStart) SetMove(f, MoveStance);  // the blend has finished
    } else if (f->move < MoveFirstDeath) {
        StepLivingMove(f);
    } else {
        StepFallenMove(f);
    }
}

// The blade slides out within a second once the fight is on, and back in
// once its owner has fallen.
void StepBlade(Fighter* f, double dt) {
    PartMesh* weapon = f->weapon;
    if (!weapon) return;
    if (f->move < MoveFirstDeath) {
        weapon->extension = static_cast<float>(std::fmin(1.0, weapon->extension + dt));
        return;
    }
    if (weapon->extension <= 0 || f->currentTime <= FrameTime(moveTable[f->move].firstFrame + kSheatheFrame)) return;
    if (weapon->extension >= 1) PlayWeaponSound(f, RandomWeaponSound(f->spec.weaponPack, GroupRetract), JointHeldR);
    weapon->extension = static_cast<float>(std::fmax(0.0, weapon->extension - dt));
}

void StepTrail(Fighter* f, double dt) {
    f->trailTimer = static_cast<float>(f->trailTimer - dt);
    if (f->trailTimer < 0) {
        f->trailTimer = kTrailShiftSeconds;
        for (int i = 2 * kTrailPairs - 1; i >= 2; --i) f->trail[i] = f->trail[i - 2];
    }
    f->trail[0] = JointAt(f, JointHeldR);
    f->trail[1] = JointAt(f, JointTip);
}

}  // namespace

void PlayClip(Fighter* f, int firstFrame, int lastFrame, double rate, bool blendIn) {
    SetAnimation(*f, firstFrame, lastFrame, rate, false, blendIn);
    if (!f->poses) return;

    // The root's travel during the clip that ends moves the whole fighter,
    // so the next clip continues from where this one got to. The fallen and
    // the dancing stay where they are.
    const int old = f->move;
    const Vec3 root = MatrixTranslation(f->poses[JointRoot].absolute);
    if (old < MoveFirstDeath) {
        const Vec3 reached(root.x, 0, root.z);
        f->position = f->position + RotateVector(f->orientation, reached) - RotateVector(f->orientation, f->rootReference);
    }
    if (CarriesRoot(f->previousMove)) {
        f->poses[JointRoot].blendFromTranslation = Vec3();
        f->softBodySnap = true;
    }
    if (SnapsSoftBodies(old)) f->softBodySnap = true;
}

void SetMove(Fighter* f, int move) {
    if (!f || !IsValidMove(move)) return;
    f->previousMove = f->move;
    if (move > 0) {
        bool blendIn = false;
        f->blendRate = kBlendRate;
        if (move >= MoveHitHigh && move <= MoveLastDeath) {
            f->blendRate = kReactionBlendRate;
            blendIn = true;
        }
        const MoveInfo& info = moveTable[move];
        PlayClip(f, info.firstFrame, info.lastFrame, info.rate, blendIn);
        f->holding = info.loops;
    }
    f->move = move;
    f->loopSound = -1;
    CountMoveStarted(move);

    if (move == MoveReturnToStance) {
        f->holding = false;
        const MoveInfo& stance = moveTable[MoveStance];
        PlayClip(f, stance.firstFrame, stance.lastFrame, stance.rate, true);
    }
    StartMoveSounds(f, move);
}

void FaceOpponent(Fighter* f, float rate) {
    if (!f->opponent) return;
    double target = AxisAngleTowards(f->position, f->opponent->position).y;
    double yaw = f->angles.y;
    if (std::isfinite(target)) {
        if (std::fabs(yaw - target) > 180) target += yaw > target ? 360 : -360;
        yaw += (target - yaw) * rate * scaledDelta;
        if (yaw < 0) yaw += 360;
        if (yaw > 360) yaw -= 360;
    }
    f->angles.y = static_cast<float>(yaw);
    f->orientation = MatrixFromEuler(f->angles.x, f->angles.y, f->angles.z);
    f->forward = RotateVector(f->orientation, Vec3(0, 0, 1));
}

void UpdateFighter(Fighter* f) {
    if (!f || !IsValidMove(f->move)) return;
    const double dt = scaledDelta;
    const bool fightOn = FightUnderway();
    if (fightOn) DecideComputerMove(f);
    if (f->move < MoveFirstDeath) FaceOpponent(f, kTurnRate);

    if (f->clashTimer > 0 && f->clashTimer - dt <= 0) {
        // A parry freeze ends in the stance; a blow that killed in the same
        // frame as the parry has already sent its victim down for good.
        if (f->move < MoveFirstDeath) {
            f->holding = false;
            SetMove(f, MoveReturnToStance);
        }
        f->clashTimer = -1;
    } else {
        f->clashTimer = static_cast<float>(f->clashTimer - dt);
    }

    StepMove(f);
    if (f->headSevered) UpdateSeveredHead(f);
    if (fightOn) StepBlade(f, dt);
    StepTrail(f, dt);
}
