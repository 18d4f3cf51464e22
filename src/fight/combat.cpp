// Combat between the two fighters of a match: the arena push, keeping
// apart, parries that freeze both blades, and the hit test with its
// consequences.
#include "fight/combat.h"

#include <cmath>
#include <initializer_list>

#include "assets/part_catalogue.h"
#include "fight/body_contact.h"
#include "fight/fight_sounds.h"
#include "fight/fight_tally.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/move_table.h"
#include "world/camera.h"
#include "world/particles.h"
#include "world/world.h"
#include "math/random.h"
#include "core/frame_clock.h"
#include "core/settings.h"

Vec3 parryPoint;

namespace {

constexpr float kPushSpeed = 2.0f;        // units per second, back into the arena and away from the opponent
constexpr float kClashSeconds = 0.2f;     // both fighters frozen after a parry
constexpr float kHitTolerance = 0.25f;    // half the side of the box around each sample point
constexpr float kHighHitHeight = 2.5f;    // above: the high hit reaction
constexpr int kBeheadingBonus = 1000;
constexpr int32_t kTrailFlag = 4;         // the weapon pack draws a trail (and its clash leads)
constexpr int kConfineSteps = 16;         // halvings in the search for the arena's edge
constexpr float kBodyPushSpeed = 6.0f;    // units per second at most, bodies out of each other

// The body joints a strike looks for, in the order it tries them.
constexpr int kTargetJoints[] = {JointNeck, JointHead, JointEyeR, 10, 11, 12, 13, JointSpine5,
                                 JointPelvis, JointLegUpperR, JointLegUpperL, JointLegLowerR, JointLegLowerL};

bool InsideArena(const Vec3& p) { return IsInsideArena(p.x, p.y, p.z); }

void PushIntoArena(Fighter* f, double dt) {
    const Vec3 g = GroundPoint(f);
    if (InsideArena(g)) return;
    const double length = Length(g);
    const Vec3 towardsOutside = length > 0 ? g * (1 / length) : g;
    f->position = f->position - towardsOutside * (kPushSpeed * dt);
}

void KeepAway(Fighter* f, double squaredDistance, double dt) {
    const float keepAway = rangeTable[f->move].keepAway;
    if (squaredDistance < keepAway * keepAway) f->position = f->position - f->forward * (kPushSpeed * dt);
}

// Bodies that have gone into each other are pushed apart along the line
// between their nearest parts, the fallen staying where they lie.
void SeparateBodies(Fighter* f1, Fighter* f2, double dt) {
    if (!f1->jointPositions || !f2->jointPositions) return;
    const BodyOverlap overlap =
        MeasureBodyOverlap(f1->jointPositions, f2->jointPositions, StrikingCapsules(f1->move), StrikingCapsules(f2->move));
    if (overlap.depth <= 0) return;
    const bool moves1 = !IsDying(f1->move), moves2 = !IsDying(f2->move);
    if (!moves1 && !moves2) return;
    const double push = std::fmin(overlap.depth, kBodyPushSpeed * dt);
    const double share1 = moves2 ? (moves1 ? 0.5 : 0.0) : 1.0;
    f1->position = f1->position + overlap.apart * (push * share1);
    f2->position = f2->position - overlap.apart * (push * (1 - share1));
}

bool HasClashSounds(int pack) {
    return pack >= 0 && pack < weaponPackCount && weaponPacks[pack].soundInfo.group1First >= 0 &&
           weaponPacks[pack].soundInfo.group1Count > 0;
}

bool LeadsTheClash(int pack) { return HasClashSounds(pack) && (weaponPacks[pack].flags & kTrailFlag) != 0; }

// The clash comes from a weapon that draws a trail, fighter 1's first, or
// else from either weapon at random.
void PlayClashSound(const Fighter* f1, const Fighter* f2) {
    int pack = -1;
    if (LeadsTheClash(f1->spec.weaponPack))
        pack = f1->spec.weaponPack;
    else if (LeadsTheClash(f2->spec.weaponPack))
        pack = f2->spec.weaponPack;
    else
        pack = Rand() % 2 == 1 ? f1->spec.weaponPack : f2->spec.weaponPack;
    const int sound = RandomWeaponSound(pack, GroupClash);
    if (sound >= 0) RequestFightSound({pack, sound, parryPoint});
}

bool IsParry(const Fighter* f1, const Fighter* f2) {
    const bool answered = f1->move == ProperAnswer(f2->move) || f2->move == ProperAnswer(f1->move);
    if (!answered || !(IsParryGuard(f1->move) || IsParryGuard(f2->move))) return false;
    return SegmentsTouch(f1->weaponSegment[0], f1->weaponSegment[1], f2->weaponSegment[0], f2->weaponSegment[1],
                         &parryPoint);
}

void Parry(Fighter* f1, Fighter* f2) {
    for (Fighter* f : {f1, f2}) {
        f->timeScale = 0;  // the pose freezes
        f->clashTimer = kClashSeconds;
        if (IsParryGuard(f->move)) f->score += moveTable[f->move].points;
    }
    CountParry();
    SpawnParticles(parryPoint.x, parryPoint.y, parryPoint.z, 0, 1, 0, Rand() % 10 + 5, ParticleSpark);
    PlayClashSound(f1, f2);
}

bool Inside(float value, float a, float b) { return value >= std::fmin(a, b) && value <= std::fmax(a, b); }
bool InsideBox(const Vec3& p, const Vec3& a, const Vec3& b) {
    return Inside(p.x, a.x, b.x) && Inside(p.y, a.y, b.y) && Inside(p.z, a.z, b.z);
}

// Too short a segment: below 0.5 along every axis.
bool TooShort(const Vec3& d) { return std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f && std::fabs(d.z) < 0.5f; }

// The first body joint (in target order) within the tolerance box of a
// sample point of the strike segment S-E; -1 when none is.
int FindHitJoint(const Fighter* victim, const Vec3& s, const Vec3& e) {
    const Vec3 m = (s + e) * 0.5;
    const Vec3 samples[4] = {e, m, (e + m) * 0.5, (s + m) * 0.5};
    for (int joint : kTargetJoints) {
        const Vec3& j = victim->jointPositions[joint];
        for (const Vec3& p : samples)
            if (std::fabs(j.x - p.x) < kHitTolerance && std::fabs(j.y - p.y) < kHitTolerance &&
                std::fabs(j.z - p.z) < kHitTolerance)
                return joint;
    }
    return -1;
}

bool SlowMotionOnKill() {
    if (settings.slowMotion == SlowMotionAlways) return true;
    return settings.slowMotion == SlowMotionRandom && Rand() % 2 == 1;
}

}  // namespace

bool SegmentsTouch(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, Vec3* meet) {
    const Vec3 u = q1 - q0, v = p1 - p0;
    if (TooShort(u) || TooShort(v)) return false;
    const Vec3 w = p0 - q0;
    const double a = Dot(u, w), b = Dot(v, u), c = Dot(u, u), e = Dot(v, v);
    const double den = e * c - b * b;
    if (std::fabs(den) < 0.5) return false;  // parallel, or too short together
    const double s = (b * a - Dot(v, w) * c) / den;
    const double t = (s * b + a) / c;
    const Vec3 p = p0 + v * s, q = q0 + u * t;
    if (!InsideBox(p, p0, p1) || !InsideBox(q, q0, q1)) return false;
    if (SquaredDistance(p, q) > 0.04) return false;
    if (meet) *meet = (p + q) * 0.5;
    return true;
}

void CheckHit(Fighter* victim) {
    Fighter* a = victim ? victim->opponent : nullptr;
    if (!a || !victim->jointPositions || !a->jointPositions) return;
    if (!CanBeHit(victim->move) || !IsAttack(a->move)) return;
    const MoveInfo& strike = moveTable[a->move];
    const Vec3 s = a->jointPositions[strike.strikeA], e = a->jointPositions[strike.strikeB];
    const int joint = FindHitJoint(victim, s, e);
    if (joint < 0) return;
    const Vec3 j = victim->jointPositions[joint];

    if (a->move != MoveKick && settings.gore) {
        const Vec3 at = (j + e) * 0.5;
        SpawnParticles(at.x, at.y, at.z, victim->forward.x, victim->forward.y, victim->forward.z, Rand() % 10 + 5,
                       ParticleBlood);
    }
    RequestFightSound({-1, kEffectHitFirst + Rand() % kEffectHitCount, victim->jointPositions[JointHead]});
    a->score += strike.points;
    victim->health -= 1;
    CountMoveLanded(a->move);

    if (settings.gore && joint == JointNeck && a->move == MoveHeavySwing) {
        a->score += kBeheadingBonus;
        victim->health = -1;
        victim->headSevered = true;
        CountBeheading();
        SeverHead(victim);
    }
    if (victim->health < 1) {
        SetMove(victim, MoveFirstDeath + Rand() % 4);
        CountDeath(victim->move);
        if (SlowMotionOnKill()) StartKillSpin();
    } else {
        SetMove(victim, j.y > kHighHitHeight ? MoveHitHigh : MoveHitLow);
    }
}

void ResolveContacts(Fighter* f1, Fighter* f2) {
    if (!f1 || !f2) return;
    const double dt = scaledDelta;
    const double d2 = SquaredDistance(GroundPoint(f1), GroundPoint(f2));
    PushIntoArena(f1, dt);
    PushIntoArena(f2, dt);
    KeepAway(f1, d2, dt);
    KeepAway(f2, d2, dt);
    SeparateBodies(f1, f2, dt);
    if (f1->clashTimer >= 0 || f2->clashTimer >= 0) return;  // a parry freeze lasts
    if (IsParry(f1, f2)) Parry(f1, f2);
    CheckHit(f1);
    CheckHit(f2);
}

void ResolveContacts() { ResolveContacts(fighter1, fighter2); }

void ConfineToArena(Fighter* f) {
    if (!f) return;
    if (!std::isfinite(f->position.x) || !std::isfinite(f->position.z)) f->position = Vec3();
    f->position.y = 0;
    const Vec3 g = GroundPoint(f);
    if (!std::isfinite(g.x) || !std::isfinite(g.z) || InsideArena(g) || !InsideArena(Vec3())) return;
    // The largest part of g, towards the centre, that is still inside.
    double inside = 0, outside = 1;
    for (int step = 0; step < kConfineSteps; ++step) {
        const double k = (inside + outside) / 2;
        (InsideArena(g * k) ? inside : outside) = k;
    }
    const Vec3 shift = g * (inside - 1);
    f->position = f->position + shift;
    for (int j = 0; j < f->jointPositionCount; ++j) f->jointPositions[j] = f->jointPositions[j] + shift;
    f->weaponSegment[0] = f->weaponSegment[0] + shift;
    f->weaponSegment[1] = f->weaponSegment[1] + shift;
}
