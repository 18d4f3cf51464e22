// The fight's rules on fighters without a body: the controls and their
// combination table, the segment test behind parries, the hit test and its
// consequences, parries, the computer player's choices and the turn to face
// the opponent. Joint positions are placed by hand, so each case shows the
// geometry it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/frame_clock.h"
#include "core/key_state.h"
#include "core/settings.h"
#include "fight/combat.h"
#include "fight/computer_player.h"
#include "fight/fighter.h"
#include "fight/fighter_controls.h"
#include "fight/match.h"
#include "fight/move_table.h"
#include "math/random.h"
#include "platform/platform.h"

namespace {

// A fighter with joint positions but no character: moves change its move
// number and holding flag; there is no clip to play.
struct BareFighter {
    Fighter f;
    Vec3 joints[kFightJointCount];
    BareFighter() {
        f.jointPositions = joints;
        f.jointPositionCount = kFightJointCount;
    }
    ~BareFighter() { f.jointPositions = nullptr; }
    // Every joint at one point.
    void StandAt(const Vec3& p) {
        for (Vec3& j : joints) j = p;
    }
};

void Pair(BareFighter& a, BareFighter& b) {
    a.f.opponent = &b.f;
    b.f.opponent = &a.f;
}

FighterButtons Held(std::initializer_list<FighterKey> keys) {
    FighterButtons buttons;
    for (FighterKey k : keys) buttons.held[k] = true;
    return buttons;
}

class FightRules : public ::testing::Test {
  protected:
    void SetUp() override {
        scaledDelta = frameDelta = 1.0 / 60;
        settings = Settings();
        timeScaleTarget = 1;
        keyPollDelay = 0.05f;
        SeedRandom(1);
    }
};

TEST_F(FightRules, CombinationsAreTestedInTableOrder) {
    struct Case {
        std::initializer_list<FighterKey> held;
        int move;
    } cases[] = {
        {{KeyAttack, KeyForward, KeyUp}, 10},
        {{KeyAttack, KeyBack, KeyUp}, 9},
        {{KeyAttack, KeyForward, KeyDown}, 8},
        {{KeyAttack, KeyBack, KeyDown}, 11},
        {{KeyAttack, KeyForward}, 7},
        {{KeyAttack, KeyUp}, 6},
        {{KeyAttack, KeyBack}, 12},
        {{KeyAttack, KeyDown}, 13},
        {{KeyForward, KeyUp}, 15},
        {{KeyBack, KeyUp}, 14},
        {{KeyForward, KeyDown}, 5},
        {{KeyBack, KeyDown}, 4},
        {{KeyForward}, 2},
        {{KeyUp}, 17},
        {{KeyBack}, 3},
        {{KeyDown}, 16},
        // Up and down together with forward: forward + up comes first.
        {{KeyForward, KeyUp, KeyDown}, 15},
        {{KeyAttack, KeyForward, KeyUp, KeyDown}, 10},
        {{KeyAttack}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        FighterButtons buttons;
        for (FighterKey k : c.held) buttons.held[k] = true;
        EXPECT_EQ(CombinationMove(buttons), c.move) << "case for move " << c.move;
    }
}

TEST_F(FightRules, KeySetsReadTheirOwnCodes) {
    uint32_t states[256] = {};
    states[39] = 1;  // arrow right: player 1 forward
    states[65] = 1;  // A: player 2 forward
    EXPECT_EQ(CombinationMove(ReadKeySet(states, player1Keys)), MoveWalkForward);
    EXPECT_EQ(CombinationMove(ReadKeySet(states, player2Keys)), MoveWalkForward);
    states[13] = 1;  // Enter joins player 1 only
    EXPECT_EQ(CombinationMove(ReadKeySet(states, player1Keys)), MoveAttackForward);
    EXPECT_EQ(CombinationMove(ReadKeySet(states, player2Keys)), MoveWalkForward);
}

TEST_F(FightRules, GameControllersMirrorLikeTheKeySets) {
    GamepadState pad;
    pad.right = true;
    EXPECT_EQ(CombinationMove(ButtonsFromGamepad(pad, 0)), MoveWalkForward);
    EXPECT_EQ(CombinationMove(ButtonsFromGamepad(pad, 1)), MoveWalkBack);
    pad.button = true;
    pad.up = true;
    EXPECT_EQ(CombinationMove(ButtonsFromGamepad(pad, 0)), MoveHeadButt);
    EXPECT_EQ(CombinationMove(ButtonsFromGamepad(pad, 1)), MoveAttackBackUp);

    // With no controller plugged in, a player's buttons are the keys alone.
    GamepadState plugged;
    if (PlatformReadGamepad(0, &plugged) || PlatformReadGamepad(1, &plugged)) return;
    uint32_t states[256] = {};
    states[87] = 1;  // W: player 2 up
    uint32_t* saved = keys;
    keys = states;
    EXPECT_EQ(CombinationMove(ReadPlayerButtons(1)), MoveEvadeUp);
    EXPECT_EQ(CombinationMove(ReadPlayerButtons(0)), -1);
    keys = saved;
}

TEST_F(FightRules, MovesStartFromTheStanceAndHoldingMovesCanOnlyBeLetGo) {
    BareFighter a, b;
    Pair(a, b);
    Fighter& f = a.f;

    PollFighterKeys(&f, Held({KeyAttack}));
    EXPECT_EQ(f.move, MoveStance) << "attack alone is no combination";

    PollFighterKeys(&f, Held({KeyForward}));
    ASSERT_EQ(f.move, MoveWalkForward);
    EXPECT_TRUE(f.holding);
    PollFighterKeys(&f, Held({KeyAttack, KeyUp}));
    EXPECT_EQ(f.move, MoveWalkForward) << "a walk ignores other keys until released";

    keyPollDelay = 0.01f;
    PollFighterKeys(&f, Held({}));
    EXPECT_EQ(f.move, MoveReturnToStance);
    EXPECT_FALSE(f.holding);
    EXPECT_FLOAT_EQ(keyPollDelay, 0.1f) << "a release delays both players' next poll";
    PollFighterKeys(&f, Held({KeyAttack, KeyUp}));
    EXPECT_EQ(f.move, MoveReturnToStance) << "the blend back into the stance accepts nothing";

    f.move = MoveStance;
    PollFighterKeys(&f, Held({KeyBack, KeyUp}));
    ASSERT_EQ(f.move, MoveGuardBackUp);
    PollFighterKeys(&f, Held({}));
    EXPECT_EQ(f.move, MoveGuardBackUp) << "a released guard runs out by itself";
    EXPECT_FALSE(f.holding);

    f.move = MoveAttackForward;
    PollFighterKeys(&f, Held({KeyDown}));
    EXPECT_EQ(f.move, MoveAttackForward) << "a move that does not hold cannot be interrupted";

    f.move = MoveStance;
    f.isComputer = true;
    PollFighterKeys(&f, Held({KeyForward}));
    EXPECT_EQ(f.move, MoveStance) << "keys never steer a computer fighter";
}

TEST_F(FightRules, SegmentsTouchOnlyWhenCloseInsideBothSegments) {
    struct Case {
        const char* what;
        Vec3 p0, p1, q0, q1;
        bool touch;
    } cases[] = {
        {"crossing", {-1, 2, 0}, {1, 2, 0}, {0, 1, 0.1f}, {0, 3, 0.1f}, true},
        {"crossing 0.25 apart", {-1, 2, 0}, {1, 2, 0}, {0, 1, 0.25f}, {0, 3, 0.25f}, false},
        {"lines cross beyond one segment's end", {-1, 2, 0}, {1, 2, 0}, {3, 1, 0}, {3, 3, 0}, false},
        {"parallel", {-1, 2, 0}, {1, 2, 0}, {-1, 2.1f, 0}, {1, 2.1f, 0}, false},
        {"one shorter than 0.5 on every axis", {-1, 2, 0}, {1, 2, 0}, {0, 1.8f, 0}, {0.3f, 2.2f, 0.3f}, false},
    };
    for (const Case& c : cases) {
        Vec3 meet(9, 9, 9);
        EXPECT_EQ(SegmentsTouch(c.p0, c.p1, c.q0, c.q1, &meet), c.touch) << c.what;
        if (c.touch) {
            EXPECT_NEAR(meet.x, 0, 1e-4) << c.what;
            EXPECT_NEAR(meet.y, 2, 1e-4) << c.what;
            EXPECT_NEAR(meet.z, 0.05, 1e-4) << c.what;
        }
    }
}

// The attacker's strike segment runs from S to E; the victim's joints all
// stand far away except `joint`, placed at `at`.
struct HitScene {
    BareFighter attacker, victim;
    HitScene(int move, int joint, const Vec3& at) {
        Pair(attacker, victim);
        attacker.StandAt(Vec3(0, 0, 0));
        victim.StandAt(Vec3(50, 50, 50));
        attacker.f.move = move;
        const MoveInfo& info = moveTable[move];
        attacker.joints[info.strikeA] = Vec3(0, 2, 0);
        attacker.joints[info.strikeB] = Vec3(0, 2, 2);  // E
        victim.joints[joint] = at;
    }
};

TEST_F(FightRules, TheHitTestSamplesFourPointsWithABoxTolerance) {
    struct Case {
        const char* what;
        Vec3 joint;
        bool hit;
    } cases[] = {
        {"at the tip", {0, 2, 2}, true},
        {"at the middle", {0, 2, 1}, true},
        {"between tip and middle", {0, 2, 1.5f}, true},
        {"between grip and middle", {0, 2, 0.5f}, true},
        {"just inside the box of a sample", {0.24f, 2.24f, 1.24f}, true},
        {"on the box's edge", {0.25f, 2, 1}, false},
        {"on the blade between samples", {0, 2, 0.2f}, false},
    };
    for (const Case& c : cases) {
        HitScene scene(MoveAttackForward, JointSpine1, c.joint);
        CheckHit(&scene.victim.f);
        EXPECT_EQ(scene.victim.f.health, c.hit ? kStartHealth - 1 : kStartHealth) << c.what;
    }
}

TEST_F(FightRules, HitsScoreTheMovesPointsAndBringTheReaction) {
    struct Case {
        int move;
        float height;
        int points;
        int reaction;
    } cases[] = {
        {MoveAttackUp, 3.0f, 85, MoveHitHigh},   {MoveKick, 2.0f, 85, MoveHitLow},
        {MoveAttackBackUp, 2.6f, 75, MoveHitHigh}, {MoveHeadButt, 2.4f, 125, MoveHitLow},
        {MoveRepeatingAttack, 1.0f, 50, MoveHitLow}, {MoveHeavySwing, 3.0f, 150, MoveHitHigh},
        {MoveLowAttack, 1.0f, 85, MoveHitLow},
    };
    for (const Case& c : cases) {
        const MoveInfo& info = moveTable[c.move];
        HitScene scene(c.move, JointSpine5, Vec3());
        scene.attacker.joints[info.strikeA] = Vec3(0, c.height, 0);
        scene.attacker.joints[info.strikeB] = Vec3(0, c.height, 2);
        scene.victim.joints[JointSpine5] = Vec3(0, c.height, 2);
        CheckHit(&scene.victim.f);
        EXPECT_EQ(scene.attacker.f.score, c.points) << "move " << c.move;
        EXPECT_EQ(scene.victim.f.move, c.reaction) << "move " << c.move;

        // A victim already reacting cannot be hit again by the same sweep.
        CheckHit(&scene.victim.f);
        EXPECT_EQ(scene.victim.f.health, kStartHealth - 1) << "move " << c.move;
    }
}

TEST_F(FightRules, TheHeavySwingOnTheNeckBeheadsOnlyWithGore) {
    for (bool gore : {true, false}) {
        settings.gore = gore;
        settings.slowMotion = SlowMotionNever;
        HitScene scene(MoveHeavySwing, JointNeck, Vec3(0, 2, 2));
        scene.victim.f.health = 7;
        CheckHit(&scene.victim.f);
        EXPECT_EQ(scene.victim.f.headSevered, gore);
        EXPECT_EQ(scene.attacker.f.score, gore ? 1150 : 150);
        EXPECT_EQ(scene.victim.f.health, gore ? -1 : 6);
        EXPECT_EQ(IsDying(scene.victim.f.move), gore);
    }
}

TEST_F(FightRules, TheLastHitStartsADeathFallAndTheKillSpinBySetting) {
    struct Case {
        int setting;
        bool spins;
    } cases[] = {{SlowMotionNever, false}, {SlowMotionAlways, true}};
    for (const Case& c : cases) {
        settings.slowMotion = c.setting;
        timeScaleTarget = 1;
        HitScene scene(MoveAttackForward, JointHead, Vec3(0, 2, 2));
        scene.victim.f.health = 1;
        CheckHit(&scene.victim.f);
        EXPECT_TRUE(IsDying(scene.victim.f.move));
        EXPECT_EQ(timeScaleTarget == 0, c.spins) << "setting " << c.setting;
    }
}

// Two fighters whose blades cross in front of them.
struct ParryScene {
    BareFighter f1, f2;
    ParryScene(int move1, int move2) {
        Pair(f1, f2);
        f1.StandAt(Vec3(0, 0, -1.5f));
        f2.StandAt(Vec3(0, 0, 1.5f));
        f1.f.move = move1;
        f2.f.move = move2;
        f1.f.weaponSegment[0] = Vec3(-1, 3, 0.05f);
        f1.f.weaponSegment[1] = Vec3(1, 3, 0.05f);
        f2.f.weaponSegment[0] = Vec3(0, 2, 0);
        f2.f.weaponSegment[1] = Vec3(0, 4, 0);
    }
};

TEST_F(FightRules, AParryNeedsTheProperGuardAndBothBladesMeeting) {
    struct Case {
        int move1, move2;
        bool parry;
    } cases[] = {
        {MoveAttackUp, MoveGuardForwardUp, true},       {MoveGuardBackUp, MoveAttackBackUp, true},
        {MoveGuardBackUp, MoveGuardForwardUp, false},  // no attack to answer
        {MoveHeavySwing, MoveGuardDown, false},         // the answer to it is the low attack
        {MoveAttackUp, MoveGuardBackUp, false},         // a guard, but not the proper one
    };
    for (const Case& c : cases) {
        ParryScene scene(c.move1, c.move2);
        ResolveContacts(&scene.f1.f, &scene.f2.f);
        const bool parried = scene.f1.f.clashTimer > 0;
        EXPECT_EQ(parried, c.parry) << c.move1 << " against " << c.move2;
        EXPECT_EQ(scene.f2.f.clashTimer > 0, c.parry);
        if (c.parry) {
            EXPECT_EQ(scene.f1.f.timeScale, 0) << "the poses freeze";
            EXPECT_EQ(scene.f1.f.score + scene.f2.f.score, 75) << "the guard earns its points";
        }
    }

    ParryScene apart(MoveAttackUp, MoveGuardForwardUp);
    apart.f2.f.weaponSegment[0].z = apart.f2.f.weaponSegment[1].z = 0.5f;
    ResolveContacts(&apart.f1.f, &apart.f2.f);
    EXPECT_LT(apart.f1.f.clashTimer, 0) << "blades half a unit apart do not meet";
}

// Every guard against every attack, in either order: only the guards up,
// each against the attacks it is the proper answer to, parry.
TEST_F(FightRules, EachGuardParriesOnlyTheAttacksItAnswers) {
    struct Parry {
        int attack, guard;
    };
    const Parry parries[] = {{MoveAttackUp, MoveGuardForwardUp},
                             {MoveAttackForward, MoveGuardForwardUp},
                             {MoveAttackBackUp, MoveGuardBackUp},
                             {MoveRepeatingAttack, MoveGuardBackUp}};
    for (int guard : {MoveGuardBackUp, MoveGuardForwardUp, MoveGuardDown}) {
        for (int attack = MoveAttackUp; attack <= MoveLowAttack; ++attack) {
            bool expected = false;
            for (const Parry& p : parries) expected = expected || (p.attack == attack && p.guard == guard);
            for (bool attackerFirst : {true, false}) {
                ParryScene scene(attackerFirst ? attack : guard, attackerFirst ? guard : attack);
                ResolveContacts(&scene.f1.f, &scene.f2.f);
                EXPECT_EQ(scene.f1.f.clashTimer > 0, expected) << "guard " << guard << " against attack " << attack;
            }
        }
    }
}

TEST_F(FightRules, TheComputerAnswersAttacksByAggression) {
    BareFighter cpu, human;
    Pair(cpu, human);
    cpu.StandAt(Vec3(0, 0, 0));
    human.StandAt(Vec3(0, 0, 1.4f));  // within every attack's reach
    cpu.f.isComputer = true;

    // Far beyond any chance: always answers, and only from the table.
    cpu.f.aggression = 500;
    for (int attack = MoveAttackUp; attack <= MoveLowAttack; ++attack) {
        for (int trial = 0; trial < 20; ++trial) {
            cpu.f.move = MoveStance;
            human.f.move = attack;
            DecideComputerMove(&cpu.f);
            const int* answers = answerTable[attack];
            const bool fromTable = std::find(answers, answers + 4, cpu.f.move) != answers + 4;
            EXPECT_TRUE(fromTable) << "answer " << cpu.f.move << " to " << attack;
        }
    }

    // Out of reach of the attack, nothing is answered.
    human.StandAt(Vec3(0, 0, 3));
    cpu.f.move = MoveStance;
    human.f.move = MoveAttackForward;  // reach 2.75
    DecideComputerMove(&cpu.f);
    EXPECT_EQ(cpu.f.move, MoveStance);
}

// Draws taken from the generator by one call, found by replaying it.
template <typename Call>
int DrawsTaken(uint32_t seed, Call call) {
    SeedRandom(seed);
    call();
    const int next = Rand();
    SeedRandom(seed);
    for (int n = 0; n < 100; ++n)
        if (Rand() == next) return n;
    return -1;
}

TEST_F(FightRules, AWalkingComputerHasOneChanceAFrameToAnswer) {
    BareFighter cpu, other;
    Pair(cpu, other);
    cpu.f.isComputer = true;
    cpu.StandAt(Vec3(0, 0, 0));
    other.StandAt(Vec3(0, 0, 2.5f));  // in reach of the attack below, too far to stop walking
    cpu.f.aggression = 0;              // never answers, so every frame draws its chance
    for (uint32_t seed : {1u, 2u, 3u}) {
        const int taken = DrawsTaken(seed, [&] {
            cpu.f.move = MoveWalkForward;
            cpu.f.thinkTimer = 1;
            other.f.move = MoveAttackBackUp;
            DecideComputerMove(&cpu.f);
        });
        EXPECT_EQ(taken, 1) << "a walking fighter draws " << taken << " times for one attack";
        EXPECT_EQ(cpu.f.move, MoveWalkForward);
    }
}

// A free attack is one of the eight, each as likely as the others, drawn
// with one draw: the heavy swing is thrown as often as any other attack.
TEST_F(FightRules, AFreeAttackIsAnyOfTheEightInOneDraw) {
    BareFighter cpu, other;
    Pair(cpu, other);
    cpu.f.isComputer = true;
    cpu.StandAt(Vec3(0, 0, 0));
    other.StandAt(Vec3(0, 0, 1.4f));  // within every attack's reach
    int picked[kMoveCount] = {};
    int attacks = 0;
    for (uint32_t seed = 1; seed <= 1600; ++seed) {
        const int taken = DrawsTaken(seed, [&] {
            cpu.f.move = MoveStance;
            other.f.move = MoveStance;
            DecideComputerMove(&cpu.f);
        });
        if (!IsAttack(cpu.f.move)) continue;
        ++attacks;
        ++picked[cpu.f.move];
        // whether to attack, which attack, the think time
        EXPECT_EQ(taken, 3) << "an attack took " << taken << " draws";
    }
    ASSERT_GT(attacks, 600);
    for (int m = MoveAttackUp; m <= MoveLowAttack; ++m) {
        const double share = static_cast<double>(picked[m]) / attacks;
        EXPECT_NEAR(share, 1.0 / 8, 0.04) << "attack " << m;
    }
}

// At low aggression a walking fighter does not notice the heavy swing
// while she has time left to think: she walks on and draws nothing; a
// skilled one may cut her thinking short, and then decides afresh.
TEST_F(FightRules, AWalkerNoticesTheHeavySwingOnlyWithSkill) {
    BareFighter cpu, other;
    Pair(cpu, other);
    cpu.f.isComputer = true;
    cpu.StandAt(Vec3(0, 0, 0));
    other.StandAt(Vec3(0, 0, 2.5f));  // in the swing's reach, too far to stop walking
    struct Case {
        int aggression;
        int draws;
    } cases[] = {{5, 0}, {50, 0}, {500, 1}};
    for (const Case& c : cases) {
        cpu.f.aggression = c.aggression;
        const int taken = DrawsTaken(7, [&] {
            cpu.f.move = MoveWalkForward;
            cpu.f.thinkTimer = 1;
            other.f.move = MoveHeavySwing;
            DecideComputerMove(&cpu.f);
        });
        EXPECT_EQ(taken, c.draws) << "aggression " << c.aggression;
        EXPECT_EQ(cpu.f.move, MoveWalkForward) << "aggression " << c.aggression;
        if (c.aggression > 120) {
            EXPECT_FLOAT_EQ(cpu.f.thinkTimer, 0) << "the next frame decides at once";
        }
    }

    // Near the opponent the walk ends first, whatever attack is coming.
    other.StandAt(Vec3(0, 0, 1.4f));
    cpu.f.aggression = 500;
    const int taken = DrawsTaken(7, [&] {
        cpu.f.move = MoveWalkForward;
        cpu.f.thinkTimer = 1;
        other.f.move = MoveAttackForward;
        DecideComputerMove(&cpu.f);
    });
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(cpu.f.move, MoveReturnToStance);
}

// A blow that kills in the frame of a parry: the freeze ends, the fallen
// stays down.
TEST_F(FightRules, AFighterKilledInAParryStaysDownWhenTheFreezeEnds) {
    settings.slowMotion = SlowMotionNever;
    ParryScene scene(MoveAttackUp, MoveGuardForwardUp);
    scene.f1.joints[JointTip] = scene.f2.joints[JointNeck];  // the chop lands as well
    scene.f2.f.health = 1;
    ResolveContacts(&scene.f1.f, &scene.f2.f);
    ASSERT_GT(scene.f2.f.clashTimer, 0) << "the blades met";
    ASSERT_TRUE(IsDying(scene.f2.f.move));
    const int fall = scene.f2.f.move;
    for (int frame = 0; frame < 60; ++frame) UpdateFighter(&scene.f2.f);
    EXPECT_EQ(scene.f2.f.move, fall);
    EXPECT_LT(scene.f2.f.clashTimer, 0);
}

TEST_F(FightRules, TheComputerWalksUpAndStopsNearTheOpponent) {
    BareFighter cpu, other;
    Pair(cpu, other);
    cpu.f.isComputer = true;
    cpu.StandAt(Vec3(0, 0, 0));
    other.StandAt(Vec3(0, 0, 8));

    // Far away and idle: sooner or later it walks towards the opponent,
    // never straight into an attack that cannot reach.
    for (int frame = 0; frame < 200 && cpu.f.move == MoveStance; ++frame) DecideComputerMove(&cpu.f);
    EXPECT_EQ(cpu.f.move, MoveWalkForward);

    // Within 1.5 the walk ends at once, through the blend into the stance.
    other.StandAt(Vec3(0, 0, 1.4f));
    cpu.f.thinkTimer = 1;
    DecideComputerMove(&cpu.f);
    EXPECT_EQ(cpu.f.move, MoveReturnToStance);
    EXPECT_FALSE(cpu.f.holding);

    // A guard held against an opponent who no longer attacks is let go.
    cpu.f.move = MoveGuardBackUp;
    cpu.f.holding = true;
    cpu.f.thinkTimer = 0;
    other.f.move = MoveStance;
    DecideComputerMove(&cpu.f);
    EXPECT_FALSE(cpu.f.holding);

    // A parry freeze blocks every decision.
    cpu.f.move = MoveStance;
    cpu.f.clashTimer = 0.1f;
    for (int frame = 0; frame < 50; ++frame) DecideComputerMove(&cpu.f);
    EXPECT_EQ(cpu.f.move, MoveStance);
}

TEST_F(FightRules, FacingTurnsTheShorterWayAndKeepsYawInRange) {
    struct Case {
        float yaw;
        Vec3 opponent;  // seen from the origin
        float after;    // sign of the change
    } cases[] = {
        {350, {0.17f, 0, 1}, +1},  // towards 10 degrees: up through 360
        {10, {-0.17f, 0, 1}, -1},  // towards 350: down through 0
        {90, {0, 0, -1}, +1},      // towards 180
    };
    for (const Case& c : cases) {
        BareFighter a, b;
        Pair(a, b);
        b.f.position = c.opponent * 5;
        a.f.angles.y = c.yaw;
        scaledDelta = 0.01;
        FaceOpponent(&a.f, 2.0f);
        float change = a.f.angles.y - c.yaw;
        if (change > 180) change -= 360;
        if (change < -180) change += 360;
        EXPECT_GT(change * c.after, 0) << "from " << c.yaw;
        EXPECT_GE(a.f.angles.y, 0);
        EXPECT_LE(a.f.angles.y, 360);
        EXPECT_NEAR(a.f.forward.x, std::sin(a.f.angles.y * kDegreesToRadians), 1e-5);
    }
}

}  // namespace
