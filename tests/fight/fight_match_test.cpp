// Whole matches on the shipped content, with no window: the walk's root
// motion, the flow from bout to bout with its levels and replacements, the
// result texts, the pause, and a fight that keeps its footing when given
// nonsense.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/frame_clock.h"
#include "core/key_state.h"
#include "core/settings.h"
#include "fight/body_contact.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/move_table.h"
#include "headless_fight.h"
#include "math/random.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

std::vector<std::string> banners;
std::vector<int> offeredScores;
int pauseMenusOpened = 0;
int matchesLeft = 0;

void RecordBanner(const char* text, float) { banners.push_back(text ? text : ""); }
void RecordOffer(const Fighter& loser) { offeredScores.push_back(loser.score); }
void RecordPause() { ++pauseMenusOpened; }
void RecordLeave() { ++matchesLeft; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class FightMatch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { loaded = headless::LoadContent(SCUFFLER_DATA_DIR "/"); }
    static void TearDownTestSuite() { headless::FreeContent(); }

    void SetUp() override {
        if (!loaded) GTEST_SKIP() << "no shipped content in " SCUFFLER_DATA_DIR;
        settings.gore = true;
        settings.slowMotion = SlowMotionRandom;
        SeedRandom(42);
        banners.clear();
        offeredScores.clear();
        pauseMenusOpened = matchesLeft = 0;
        matchHost.showBanner = RecordBanner;
        matchHost.offerHighScore = RecordOffer;
        keys = keyStates;
        for (uint32_t& k : keyStates) k = 0;
    }
    void TearDown() override {
        FreeFighters();
        matchHost.showBanner = nullptr;
        matchHost.offerHighScore = nullptr;
        matchHost.openPauseMenu = nullptr;
        matchHost.leaveMatch = nullptr;
        keys = nullptr;
    }

    // Frames until the phase is reached; false if it never is.
    static bool RunUntilPhase(int phase, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            headless::StepFrame();
            if (!fighter1 || !fighter2) return false;
            if (matchPhase == phase) return true;
        }
        return false;
    }
    // Fights to the end of the bout with fighter `loser` taking every blow.
    // The loser falls as a killing blow would fell her, so she strikes no
    // blow of her own after the bout is over.
    static void EndBout(Fighter* loser) {
        loser->health = 0;
        SetMove(loser, MoveFirstDeath);
        ASSERT_TRUE(RunUntilPhase(BoutOver, 10));
        ASSERT_TRUE(RunUntilPhase(Countdown, 60 * 20));  // ten seconds, then the fade
    }

    static bool loaded;
    uint32_t keyStates[256] = {};
};
bool FightMatch::loaded = false;

TEST_F(FightMatch, AHeldWalkAdvancesAndReturnsToTheStanceWithoutSnappingBack) {
    ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    fighter2->isComputer = false;  // stands still
    const Vec3 start = GroundPoint(fighter1);
    const double startGap = std::sqrt(SquaredDistance(start, GroundPoint(fighter2)));

    keyStates[39] = 1;  // arrow right: towards the opponent
    Vec3 last = start;
    double longestStep = 0;
    int frames = 0;
    for (; frames < 60 * 3 && std::sqrt(SquaredDistance(GroundPoint(fighter1), GroundPoint(fighter2))) > 2.5; ++frames) {
        UpdateMatchInput();
        headless::StepFrame();
        longestStep = std::fmax(longestStep, std::sqrt(SquaredDistance(last, GroundPoint(fighter1))));
        last = GroundPoint(fighter1);
    }
    EXPECT_EQ(fighter1->move, MoveWalkForward);
    const double gap = std::sqrt(SquaredDistance(GroundPoint(fighter1), GroundPoint(fighter2)));
    EXPECT_LT(gap, startGap - 1.0) << "several steps bring the fighter closer";

    keyStates[39] = 0;
    for (int frame = 0; frame < 60 && fighter1->move != MoveStance; ++frame) {
        UpdateMatchInput();
        headless::StepFrame();
        longestStep = std::fmax(longestStep, std::sqrt(SquaredDistance(last, GroundPoint(fighter1))));
        last = GroundPoint(fighter1);
    }
    EXPECT_EQ(fighter1->move, MoveStance) << "released, the walk blends back into the stance";
    EXPECT_LT(longestStep, 0.2) << "the ground point never jumps between frames";
}

// Keys are polled on real time, so frozen game time (the kill spin) still
// reads a human's keys; a press released before the next frame still
// reaches the fighter at the next poll.
TEST_F(FightMatch, KeysReachTheFighterFrozenOrTappedBetweenFrames) {
    struct Case {
        const char* name;
        bool frozen;
        bool tapOnly;  // pressed and released between two frames
        std::vector<uint32_t> keyCodes;
        int move;
    } cases[] = {
        {"held", false, false, {39}, MoveWalkForward},
        {"held, time frozen", true, false, {39}, MoveWalkForward},
        {"tapped", false, true, {13, 39}, MoveAttackForward},
        {"tapped, time frozen", true, true, {13, 38}, MoveAttackUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
        ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
        fighter2->isComputer = false;  // stands still
        SetMove(fighter1, MoveStance);
        if (c.frozen) gameTimeScale = timeScaleTarget = 0;
        for (uint32_t code : c.keyCodes) {
            keyStates[code] = c.tapOnly ? 0 : 1;
            RecordKeyTap(code);
        }
        // Longer than the poll's delay after a release.
        for (int frame = 0; frame < 12 && fighter1->move == MoveStance; ++frame) {
            UpdateMatchInput();
            ClearKeyTaps();
            headless::StepFrame();
        }
        EXPECT_EQ(fighter1->move, c.move);
        for (uint32_t code : c.keyCodes) keyStates[code] = 0;
        gameTimeScale = timeScaleTarget = 1;
        FreeFighters();
    }
}

// Every combination that starts a holding move keeps it, playing and
// looping, for as long as its keys stay down.
TEST_F(FightMatch, HoldingMovesLastWhileTheirKeysAreHeld) {
    struct Case {
        std::vector<uint32_t> keyCodes;  // player 1: arrows, Enter
        int move;
    } cases[] = {
        {{39}, MoveWalkForward},      {{37}, MoveWalkBack},         {{37, 38}, MoveGuardBackUp},
        {{39, 38}, MoveGuardForwardUp}, {{40}, MoveGuardDown},      {{37, 40, 13}, MoveRepeatingAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
        ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
        fighter2->isComputer = false;  // stands still
        SetMove(fighter1, MoveStance);
        for (uint32_t code : c.keyCodes) keyStates[code] = 1;
        int framesInMove = 0;
        for (int frame = 0; frame < 60 * 3; ++frame) {  // several loops of every clip
            UpdateMatchInput();
            headless::StepFrame();
            if (fighter1->move == c.move && fighter1->holding) ++framesInMove;
        }
        EXPECT_EQ(fighter1->move, c.move);
        EXPECT_TRUE(fighter1->holding);
        EXPECT_GT(framesInMove, 60 * 3 - 10) << "held from the first polls on";
        for (uint32_t code : c.keyCodes) keyStates[code] = 0;
        FreeFighters();
    }
}

TEST_F(FightMatch, AWinningHumanMeetsAStrongerOpponentAtTheNextLevel) {
    ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
    EXPECT_EQ(banners.back(), "GET READY!");
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    fighter1->score = 500;
    const Fighter* human = fighter1;
    const int oldAggression = fighter2->aggression;
    const Fighter* oldOpponent = fighter2;
    (void)oldOpponent;

    EndBout(fighter2);
    EXPECT_NE(std::find(banners.begin(), banners.end(), "YOU WIN!"), banners.end());
    EXPECT_EQ(fighter1, human) << "the winner stays";
    EXPECT_EQ(fighter1->score, 500) << "and keeps the score";
    EXPECT_EQ(fighter1->health, kStartHealth);
    EXPECT_TRUE(fighter2->isComputer);
    EXPECT_GE(fighter2->aggression, oldAggression + 5);
    EXPECT_LE(fighter2->aggression, oldAggression + 9);
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(demoMatch);
    EXPECT_EQ(banners.back(), "GET READY!");
    EXPECT_TRUE(offeredScores.empty());
}

TEST_F(FightMatch, ALostGameGoesOnAsADemoAfterOfferingTheScore) {
    ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    fighter1->score = 1234;
    EndBout(fighter1);
    EXPECT_NE(std::find(banners.begin(), banners.end(), "YOU LOSE! GAME OVER!"), banners.end());
    ASSERT_EQ(offeredScores.size(), 1u);
    EXPECT_EQ(offeredScores[0], 1234);
    EXPECT_TRUE(fighter1->isComputer);
    EXPECT_EQ(fighter1->score, 0);
    EXPECT_TRUE(demoMatch);

    // In the demo Escape never pauses: it leaves the match.
    matchHost.openPauseMenu = RecordPause;
    matchHost.leaveMatch = RecordLeave;
    keyStates[27] = 1;
    UpdateMatchInput();
    EXPECT_EQ(matchesLeft, 1);
    EXPECT_EQ(pauseMenusOpened, 0);
}

TEST_F(FightMatch, TwoHumansLoserIsReplacedWithoutAHighScore) {
    ASSERT_TRUE(StartMatch(nullptr, false, nullptr, false));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    EndBout(fighter2);
    EXPECT_NE(std::find(banners.begin(), banners.end(), "PLAYER 1 WINS!"), banners.end());
    EXPECT_TRUE(offeredScores.empty());
    EXPECT_FALSE(fighter1->isComputer);
    EXPECT_TRUE(fighter2->isComputer);
}

TEST_F(FightMatch, APauseKeepsThePhaseAndItsTime) {
    matchHost.openPauseMenu = RecordPause;
    for (int phase : {Countdown, BoutOver}) {
        ASSERT_TRUE(StartMatch(nullptr, false, nullptr, true));
        if (phase == BoutOver) {
            ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
            fighter2->health = 0;
            ASSERT_TRUE(RunUntilPhase(BoutOver, 10));
        }
        for (int frame = 0; frame < 30; ++frame) headless::StepFrame();
        keyStates[27] = 1;
        UpdateMatchInput();
        keyStates[27] = 0;
        ASSERT_EQ(matchPhase, Paused);
        EXPECT_EQ(savedMatchPhase, phase);
        EXPECT_EQ(timeScaleTarget, 0);
        // Time runs down to a standstill, then nothing moves on.
        for (int frame = 0; frame < 60; ++frame) headless::StepFrame();
        const float timer = phaseTimer;
        for (int frame = 0; frame < 120; ++frame) headless::StepFrame();
        EXPECT_EQ(phaseTimer, timer);
        EXPECT_EQ(matchPhase, Paused);

        ResumeMatch();
        EXPECT_EQ(matchPhase, phase);
        for (int frame = 0; frame < 60; ++frame) headless::StepFrame();
        EXPECT_LT(phaseTimer, timer) << "the phase's time runs on from where it stopped";
        EXPECT_GT(phaseTimer, timer - 1.0f);
    }
    EXPECT_EQ(pauseMenusOpened, 2);
}

TEST_F(FightMatch, NonsenseFrameTimesAndAFighterFarOutsideEndInASoundState) {
    ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    fighter1->position = Vec3(1000, 0, -1000);
    const double nonsense[] = {std::nan(""), INFINITY, -1.0, 1e9, 1.0 / 60};
    for (double step : nonsense) {
        frameDelta = scaledDelta = step;
        StepMatch();
    }
    for (int frame = 0; frame < 30; ++frame) headless::StepFrame();
    for (const Fighter* f : {fighter1, fighter2}) {
        for (int j = 0; j < f->jointPositionCount; ++j) ASSERT_TRUE(Finite(f->jointPositions[j])) << "joint " << j;
        const Vec3 g = GroundPoint(f);
        EXPECT_TRUE(IsInsideArena(g.x, g.y, g.z));
    }
}

TEST_F(FightMatch, TheSameSeedFightsTheSameBout) {
    Vec3 ends[2];
    int scores[2];
    for (int run = 0; run < 2; ++run) {
        ClearParticles();  // the world as a match finds it
        ClearSplats();
        headless::RestartClock();  // frame times rounded alike
        SeedRandom(7);
        ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
        headless::EnterArena();  // the camera draws its shots from the same generator
        for (int frame = 0; frame < 60 * 12; ++frame) headless::StepFrame();
        ends[run] = GroundPoint(fighter1);
        scores[run] = fighter1->score + 10000 * fighter2->score;
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(scores[0], scores[1]);
}

}  // namespace

namespace {

// The cut head starts where it was on the body, flies, bounces, comes to
// rest on the ground inside the arena and stops turning; the body bleeds
// only while time runs.
TEST_F(FightMatch, ASeveredHeadFliesBouncesAndRestsWhereItWasCut) {
    ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    Fighter* victim = fighter2;
    const Vec3 neckBefore = victim->jointPositions[JointHead];
    victim->headSevered = true;
    SeverHead(victim);
    victim->health = -1;
    SetMove(victim, MoveFirstDeath);
    // The mesh is centred on its own middle, drawn where the head was.
    EXPECT_LT(std::sqrt(SquaredDistance(victim->headPosition, neckBefore)), 0.6);
    EXPECT_GT(victim->headVelocity.y, 4.9f);

    float highest = victim->headPosition.y;
    for (int frame = 0; frame < 60 * 8 && fighter2 == victim; ++frame) {
        headless::StepFrame();
        highest = std::max(highest, victim->headPosition.y);
        ASSERT_TRUE(Finite(victim->headPosition));
    }
    ASSERT_EQ(fighter2, victim) << "the bout moved on before the head came to rest";
    EXPECT_GT(highest, neckBefore.y + 0.5f) << "the head flies up first";
    EXPECT_NEAR(victim->headPosition.y, 0.2f, 1e-4f);
    EXPECT_EQ(victim->headVelocity.x, 0.0f);
    EXPECT_EQ(victim->headVelocity.z, 0.0f);
    EXPECT_TRUE(IsInsideArena(victim->headPosition.x, 0, victim->headPosition.z));
    const Matrix4 resting = victim->headMatrix;
    headless::StepFrame();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(victim->headMatrix.m[i], resting.m[i]) << "a resting head does not turn";
}


// Face to face, `d` apart between their ground points.
void PlaceFacing(float d) {
    fighter1->position = Vec3(0, 0, 0);
    fighter2->position = Vec3(0, 0, d);
    fighter1->angles = Vec3(0, 0, 0);
    fighter2->angles = Vec3(0, 180, 0);
    for (Fighter* f : {fighter1, fighter2}) {
        f->orientation = MatrixFromEuler(f->angles.x, f->angles.y, f->angles.z);
        f->forward = RotateVector(f->orientation, Vec3(0, 0, 1));
    }
}

// The fight keeps the two bodies out of each other, not only their ground
// points: a winner dancing beside the fallen, or a fighter ducking into a
// guard right in front of the other, ends clear of the other's body.
TEST_F(FightMatch, TheBodiesAreKeptOutOfEachOther) {
    struct Case {
        int move1, move2;
        float distance;
    } cases[] = {
        {MoveStance, MoveFirstDeath + 1, 1.5f},   // face down towards the winner, who dances
        {MoveStance, MoveFirstDeath + 3, 1.5f},
        {MoveGuardDown, MoveGuardDown, 1.0f},     // both kneel, leaning in
        {MoveEvadeForwardDown, MoveStance, 1.0f},  // darting in under the other
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartMatch(nullptr, false, nullptr, false));
        ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
        PlaceFacing(c.distance);
        if (IsDying(c.move2)) fighter2->health = 0;
        SetMove(fighter1, c.move1);
        SetMove(fighter2, c.move2);
        double late = 0;
        for (int frame = 0; frame < 60 * 3; ++frame) {
            headless::StepFrame();
            ASSERT_TRUE(fighter1 && fighter2);
            if (frame >= 60 * 2) late = std::max(late, MeasureBodyOverlap(fighter1->jointPositions, fighter2->jointPositions).depth);
        }
        EXPECT_LT(late, 0.03) << "moves " << c.move1 << " and " << c.move2 << " from " << c.distance << " apart";
    }
}

// The cut head's hair goes on swinging: it trails while the head flies,
// stays on the head, falls onto the ground and settles there.
TEST_F(FightMatch, ASeveredHeadKeepsItsHairSwinging) {
    settings.wobbles = true;
    Fighter* victim = nullptr;
    for (int attempt = 0; attempt < 40 && !victim; ++attempt) {
        ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
        for (int k = 0; k < fighter2->head->softJointCount; ++k)
            if (fighter2->head->softJoints[k].body) victim = fighter2;
    }
    ASSERT_NE(victim, nullptr) << "no head with hair among the fighters drawn";
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    victim->headSevered = true;
    SeverHead(victim);
    victim->health = -1;
    SetMove(victim, MoveFirstDeath);
    const PartMesh& head = *victim->head;
    auto hair = [&](int v) { return head.vertices[v].jointIndex >= FirstSoftJoint; };
    auto world = [&](int v) {
        const float* p = head.vertices[v].position;
        return victim->headPosition + RotateVector(victim->headMatrix, Vec3(p[0], p[1], p[2]));
    };
    std::vector<Vec3> before(size_t(head.vertexCount));
    double swing = 0, farthest = 0, lowest = 1e9;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        for (int v = 0; v < head.vertexCount; ++v) {
            const float* p = head.vertices[v].position;
            before[size_t(v)] = Vec3(p[0], p[1], p[2]);
        }
        headless::StepFrame();
        ASSERT_EQ(fighter2, victim);
        for (int v = 0; v < head.vertexCount; ++v) {
            if (!hair(v)) continue;
            const float* p = head.vertices[v].position;
            const Vec3 now(p[0], p[1], p[2]);
            ASSERT_TRUE(Finite(now));
            if (frame < 60) swing = std::max(swing, std::sqrt(SquaredDistance(now, before[size_t(v)])));
            farthest = std::max(farthest, Length(now));
            if (frame > 60 * 4) lowest = std::min(lowest, double(world(v).y));
        }
    }
    EXPECT_GT(swing, 1e-3) << "the hair is frozen on the flying head";
    EXPECT_LT(farthest, 2.0) << "the hair is flung off the head";
    EXPECT_GT(lowest, -0.15) << "the hair lies under the ground";
}

// At HIGH shadow detail the cut head casts its volumes from its stand-in,
// which flies with it: every corner stays on its vertex of the head, in the
// head's own frame, however the head tumbles.
TEST_F(FightMatch, ASeveredHeadsShadowStandInFliesWithTheHead) {
    const int keptDetail = settings.shadowDetail;
    settings.shadowDetail = ShadowHigh;
    ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    Fighter* victim = fighter2;
    ASSERT_NE(victim->head->shadowProxy, nullptr);
    victim->headSevered = true;
    SeverHead(victim);
    victim->health = -1;
    SetMove(victim, MoveFirstDeath);
    const Vec3 cutAt = victim->headPosition;
    double flown = 0;
    for (int frame = 0; frame < 60 * 2; ++frame) {
        headless::StepFrame();
        ASSERT_EQ(fighter2, victim);
        const PartMesh& head = *victim->head;
        const PartMesh& proxy = *head.shadowProxy;
        for (int i = 0; i < proxy.vertexCount; ++i) {
            const float* corner = proxy.vertices[i].position;
            const float* vertex = head.vertices[proxy.proxySources[i]].position;
            ASSERT_TRUE(corner[0] == vertex[0] && corner[1] == vertex[1] && corner[2] == vertex[2]) << "frame " << frame;
            const Vec3 world = victim->headPosition + RotateVector(victim->headMatrix, Vec3(corner[0], corner[1], corner[2]));
            ASSERT_LT(std::sqrt(SquaredDistance(world, victim->headPosition)), 1.5) << "a corner left the head";
        }
        flown = std::max(flown, std::sqrt(SquaredDistance(victim->headPosition, cutAt)));
    }
    EXPECT_GT(flown, 0.5) << "the head never flew";
    settings.shadowDetail = keptDetail;
}

// A head flung at the arena's edge bounces back off it and never rests
// beyond it, however fast it meets the edge.
TEST_F(FightMatch, ASeveredHeadStaysInsideTheArenaEdge) {
    ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
    ASSERT_TRUE(RunUntilPhase(Fighting, 60 * 4));
    Fighter* victim = fighter2;
    victim->headSevered = true;
    SeverHead(victim);
    victim->health = -1;
    SetMove(victim, MoveFirstDeath);
    float edge = 0;
    while (IsInsideArena(edge + 0.05f, 0, 0) && edge < 100) edge += 0.05f;
    ASSERT_LT(edge, 100) << "the arena has no edge along x";
    for (float speed : {2.0f, 9.0f, 25.0f}) {
        victim->headPosition = Vec3(edge - 0.02f, 1.0f, 0);
        victim->headVelocity = Vec3(speed, 2.0f, 0);
        bool resting = false;
        for (int frame = 0; frame < 60 * 2 && !resting; ++frame) {
            headless::StepFrame();
            ASSERT_EQ(fighter2, victim) << "the bout moved on before the head came to rest";
            ASSERT_TRUE(IsInsideArena(victim->headPosition.x, 0, victim->headPosition.z))
                << "at " << speed << " units a second the head is past the edge at x " << victim->headPosition.x;
            resting = victim->headVelocity.x == 0 && victim->headVelocity.y == 0 && victim->headVelocity.z == 0;
        }
        EXPECT_TRUE(resting) << "at " << speed << " units a second the head has not come to rest";
    }
}

}  // namespace
