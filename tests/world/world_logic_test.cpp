// The arena rules on their own: environment flags, bounds, the cameras,
// the frustum, the effect pools and the cloud texture's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <cstring>
#include <utility>

#include <GL/gl.h>
#include <GL/glu.h>

#include "math/random.h"
#include "core/frame_clock.h"
#include "characters/part_mesh.h"
#include "characters/shadow_faces.h"
#include "world/camera.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "world/shadows.h"
#include "world/sky.h"
#include "world/world.h"
#include "world_gl.h"

namespace {

// ---------------------------------------------------------------------------
// Environment flags
// ---------------------------------------------------------------------------

struct FlagCase {
    // The table's values are sums of single bits: 12 is 4 + 8, 28 is 12 + 16, 60 is 28 + 32, and
    // 84 is 4 + 16 + 64.
    uint32_t flags;
    bool sky, clouds;
    int day;   // 1 always day, 0 always night, -1 either
    int rain;  // 0 never, -1 either
};

TEST(Environment, FlagCombinationsGiveTheirSkyDayAndRain) {
    const FlagCase cases[] = {
        {4, true, true, 0, 0},     // sky only: night, clouds, dry
        {12, true, true, 1, 0},    // sky and daylight
        {28, true, true, -1, 0},   // day or night at random
        {0, false, false, 1, 0},   // no sky: day, whatever else
        {56, false, false, 1, 0},  // random bits without the sky bit mean nothing
        {84, true, false, 0, 0},   // the night terrace: no clouds, always night
        {60, true, true, -1, -1},  // day or night, rain or not
    };
    // A fixed seed makes the random draws, and so the counts below, the same on every run.
    SeedRandom(7);
    for (const FlagCase& c : cases) {
        int days = 0, rains = 0;
        const int draws = 400;
        for (int i = 0; i < draws; ++i) {
            ArenaEnvironment e = DrawEnvironment(c.flags);
            EXPECT_EQ(e.hasSky, c.sky) << c.flags;
            EXPECT_EQ(e.cloudsEnabled, c.clouds) << c.flags;
            // Both fields count as 0 or 1, so the sums are the number of day draws and of rainy
            // draws.
            days += e.isDaylight;
            rains += e.isRaining;
        }
        // A random outcome should come up in about 200 of the 400 draws, give or take 50. A fixed
        // one has no tolerance: exactly 0 or exactly 400.
        const int expectedDays = c.day == -1 ? draws / 2 : c.day * draws;
        const int expectedRains = c.rain == -1 ? draws / 2 : 0;
        EXPECT_NEAR(days, expectedDays, c.day == -1 ? draws / 8 : 0) << c.flags;
        EXPECT_NEAR(rains, expectedRains, c.rain == -1 ? draws / 8 : 0) << c.flags;
    }
}

// ---------------------------------------------------------------------------
// Bounds
// ---------------------------------------------------------------------------

SceneryInfo Arena(int type, Vec3 boundary, float scale) {
    // Sets just these three fields; a test that depends on another one has to fill it in itself.
    SceneryInfo info;
    info.type = type;
    info.boundary = boundary;
    info.scale = scale;
    return info;
}

// The limit lies one scaled unit inside the boundary. The round arena has 17 * 0.9 = 15.3, less
// 0.9, which is 14.4, hence the points at 14.39 and 14.41. The box at scale 1 ends at 9 in x and 5
// in z.
TEST(ArenaBounds, LimitsOfRoundRectangularAndOpenArenas) {
    const SceneryInfo round = Arena(SceneryRound, Vec3(17 * 0.9f, 0, 0), 0.9f);
    const SceneryInfo box = Arena(SceneryRectangular, Vec3(10, 0, 6), 1.0f);
    // Type 2 is neither round nor rectangular and so has no limits: its boundary of 1 does not
    // keep a point at 1000 out.
    const SceneryInfo open = Arena(2, Vec3(1, 0, 1), 1.0f);
    struct Case {
        const SceneryInfo* info;
        Vec3 p;
        bool inside;
    } cases[] = {
        {&round, {14.39f, 0, 0}, true},
        {&round, {14.41f, 0, 0}, false},
        {&round, {10, 10.5f, 0}, false},  // height counts: a sphere
        {&round, {0, 0, -14.39f}, true},
        {&box, {9, 0, -5}, true},          // exactly on the limit
        {&box, {9, 0, -5.1f}, false},
        {&box, {-9.01f, 0, 0}, false},
        {&box, {-9, 500, 5}, true},        // height does not count
        {&open, {1000, -50, 1000}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideScenery(*c.info, c.p.x, c.p.y, c.p.z), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// ---------------------------------------------------------------------------
// Cameras
// ---------------------------------------------------------------------------

CameraFighter StandingAt(float x, float z) {
    // An upright fighter facing +z, at right angles to the x axis on which most tests place the
    // pair. The body sphere reaches from -0.4 to 4.2 in height and so takes in the head at 3.6.
    CameraFighter f;
    f.groundPoint = Vec3(x, 0, z);
    f.neck = Vec3(x, 3.4f, z);
    f.head = Vec3(x, 3.6f, z);
    f.forward = Vec3(0, 0, 1);
    f.bodyCentre = Vec3(x, 1.9f, z);
    f.bodyRadius = 2.3f;
    return f;
}

class FightCamera : public ::testing::Test {
  protected:
    void SetUp() override {
        // The context comes first because tests of this fixture set GL matrices and read the
        // frustum back from them.
        ASSERT_TRUE(EnsureWorldContext());
        SeedRandom(11);
        // Eye, shot, timer and easing are globals, so each test begins by putting them back to the
        // start of a bout.
        ResetFightCamera(Vec3(20, 30, -70));
        // Set by hand because the kill spin changes it to 0, and a test that ended early could
        // leave it there.
        timeScaleTarget = 1;
    }
    FightCameraFrame Frame(double dt, bool person = false, bool paused = false) {
        FightCameraFrame frame;
        frame.realDelta = dt;
        frame.personMatch = person;
        frame.paused = paused;
        frame.arenaRadius = 10;
        return frame;
    }
};

TEST_F(FightCamera, EasedStepClosesThirtyPercentAtFullRate) {
    // With rate and goal equal, the rate stays at 3 and a step of 0.1 s closes 3 * 0.1 = 0.3 of
    // what is left: from 0 to 3, then 3 + 0.3 * 7 = 5.1.
    cameraEase = cameraEaseGoal = 3;
    cameraEye = Vec3(0, 0, 0);
    eyeGoal = Vec3(10, 0, 0);
    targetGoal = cameraTarget = Vec3();
    EaseCamera(0.1);
    EXPECT_NEAR(cameraEye.x, 3.0, 1e-5);
    EaseCamera(0.1);
    EXPECT_NEAR(cameraEye.x, 5.1, 1e-5);
    // After a cut the rate starts at 0 and only gradually reaches its goal.
    cameraEase = 0;
    EaseCamera(0.1);
    // The rate itself is eased: one step of 0.1 s takes it a tenth of the way from 0 to 3.
    EXPECT_NEAR(cameraEase, 0.3, 1e-6);
    for (int i = 0; i < 200; ++i) EaseCamera(0.1);
    EXPECT_NEAR(cameraEase, 3, 1e-3);
    EXPECT_NEAR(cameraEye.x, 10, 1e-3);  // converges without overshoot
}

TEST_F(FightCamera, ABoutStartsAtTheArenasCameraButNeverUnderTheGround) {
    // A start below the ground is mirrored, not clamped: -15 becomes 15, and x and z stay.
    ResetFightCamera(Vec3(0, -15, 42));
    EXPECT_TRUE(cameraEye == Vec3(0, 15, 42));
    ResetFightCamera(Vec3(63, 81, 63));
    EXPECT_TRUE(cameraEye == Vec3(63, 81, 63));
    // A rate of 0 makes the camera set off gently from its starting place instead of jumping
    // towards the first goal.
    EXPECT_EQ(cameraEase, 0);
    EXPECT_EQ(shotMode, ShotSideView);
}

TEST_F(FightCamera, SideViewStandsWiderTheFartherApartTheFightersAre) {
    struct Case {
        float apart, distance;
    } cases[] = {{3, 8}, {12, 13}};
    for (const Case& c : cases) {
        shotMode = ShotSideView;
        // A timer this long keeps a change of shot from replacing the side view during the test.
        shotTimer = 100;
        UpdateFightCamera(StandingAt(-c.apart / 2, 0), StandingAt(c.apart / 2, 0), Frame(0.01));
        // The goals are checked rather than the eye, which only eases towards them and would
        // hardly have moved after 0.01 s.
        const Vec3 offset = eyeGoal - targetGoal;
        EXPECT_NEAR(offset.y, 2, 1e-5);
        // The distance is measured along the ground alone; the two units of height are checked
        // apart from it.
        EXPECT_NEAR(std::hypot(offset.x, offset.z), c.distance, 1e-4) << c.apart;
        EXPECT_NEAR(offset.x, 0, 1e-5);  // sideways to the line between them
    }
    // On one spot the side has no direction and the shot's own goal would
    // look straight down from 2 units: the framing moves it out and aside.
    shotMode = ShotSideView;
    UpdateFightCamera(StandingAt(0, 0), StandingAt(0, 0), Frame(0.01));
    // The shot's own goal would be 2 units away, so reaching 4.5 shows that the framing replaced
    // it. The 1e-4 allows for float rounding.
    EXPECT_GE(Length(eyeGoal - targetGoal), 4.5 - 1e-4);
    EXPECT_GT(std::hypot(eyeGoal.x - targetGoal.x, eyeGoal.z - targetGoal.z), 2.0);
}

TEST_F(FightCamera, SideViewStaysOnTheSideItIsOnWhenTheFightersChangePlaces) {
    shotMode = ShotSideView;
    shotTimer = 100;
    // Swapping the fighters reverses the direction from one to the other. A side taken from that
    // direction alone would jump to +z, so the camera's present side has to decide, and both goals
    // must stay near z = -8.
    cameraEye = Vec3(0, 4, -9);  // on the -z side
    UpdateFightCamera(StandingAt(-2, 0), StandingAt(2, 0), Frame(0.01));
    EXPECT_LT(eyeGoal.z, -7.9f);
    UpdateFightCamera(StandingAt(2, 0), StandingAt(-2, 0), Frame(0.01));
    EXPECT_LT(eyeGoal.z, -7.9f);
}

TEST_F(FightCamera, NewShotEveryTwentySecondsButNeverInAPersonsMatch) {
    int cuts = 0;
    float last = shotTimer;
    for (int frame = 0; frame < 640; ++frame) {  // 64 s
        UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.1));
        // The timer runs down between cuts, so a rise from one frame to the next can only be a new
        // shot being set.
        if (shotTimer > last) ++cuts;
        last = shotTimer;
    }
    EXPECT_EQ(cuts, 4);  // at 3 s, then 23, 43 and 63
    ResetFightCamera(Vec3(20, 30, -70));
    for (int frame = 0; frame < 640; ++frame)
        UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.1, true));
    EXPECT_EQ(shotMode, ShotSideView);
    // After 64 s the timer still has its full first value: in a person's match it does not run at
    // all.
    EXPECT_FLOAT_EQ(shotTimer, kFirstShotSeconds);
}

TEST_F(FightCamera, EveryShotComesUpAndNoneOutsideTheSix) {
    constexpr int kShotCount = ShotHold + 1;  // side view .. hold
    bool seen[kShotCount] = {};
    // With six shots to draw from, 300 expiries leave hardly any chance of one not turning up, and
    // the seed from SetUp keeps the outcome the same from run to run.
    for (int expiry = 0; expiry < 300; ++expiry) {
        UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.1));
        shotTimer = -1;  // due at the next frame
        UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.1));
        // Both checks stop the test before a shot number outside the range is used as an index
        // into `seen`.
        ASSERT_GE(shotMode, 0);
        ASSERT_LT(shotMode, kShotCount);
        seen[shotMode] = true;
    }
    for (int shot = 0; shot < kShotCount; ++shot) EXPECT_TRUE(seen[shot]) << "shot " << shot << " never came";
}

TEST_F(FightCamera, KillSpinTurnsOnceInFrozenTimeAndWaitsOutAPause) {
    StartKillSpin();
    // The fight's own time is stopped during the spin, so the turn has to run on the frame's real
    // time.
    EXPECT_EQ(timeScaleTarget, 0);
    // Without the pause these 20 frames of 0.1 s would turn the camera by 160 degrees.
    for (int i = 0; i < 20; ++i) UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.1, true, true));
    EXPECT_EQ(ringAngle, 0);  // paused: no turn
    int frames = 0;
    // The limit of 1000 frames ends the loop if the spin never finishes, and the count of 65 then
    // fails.
    while (shotMode == ShotKillSpin && frames < 1000) {
        UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.07, true));
        ++frames;
    }
    // One turn takes 360 / 80 = 4.5 s. After 64 frames 4.48 s have passed, after 65 frames 4.55 s.
    EXPECT_EQ(frames, 65);  // 360 degrees at 80 per second: the first frame past 4.5 s
    EXPECT_EQ(timeScaleTarget, 1);
    // The turn that ended it hands on to a random shot on the next frame,
    // even in a person's match.
    UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.05, true));
    // The new shot still has its full time: the frame that chooses it does not also take its 0.05
    // s off.
    EXPECT_FLOAT_EQ(shotTimer, kShotSeconds);
}

TEST_F(FightCamera, OrbitBelowTheGroundKeepsTheEyeAbove) {
    shotMode = ShotTumble;
    shotTimer = 100;
    // With no turning the orbit point stays where it is put, so the heights can be checked
    // exactly.
    orbitRates = Vec3();
    orbitPoint = Vec3(0, -3, 8);
    UpdateFightCamera(StandingAt(-1, 0), StandingAt(1, 0), Frame(0.01));
    EXPECT_NEAR(eyeGoal.y, 3, 1e-5);
    // Only the goal is mirrored above the ground. The orbit keeps its own point below, so its path
    // goes on undisturbed.
    EXPECT_NEAR(orbitPoint.y, -3, 1e-5);
}

// A square pillar standing inside the fighting area, as a palm trunk or a
// torch does on the beach: x 4..6, z -1..1, ten units tall.
struct PillarArena {
    static constexpr float kLow[3] = {4, 0, -1};
    static constexpr float kHigh[3] = {6, 10, 1};
    // At scale 1 the limits are 11 in x and z, which leaves the pillar well inside.
    SceneryInfo box = Arena(SceneryRectangular, Vec3(12, 0, 12), 1.0f);
    Ms3dModel model;
    ArenaScene scene;

    // Builds the pillar as a real model and makes it the current arena through the globals. These
    // point into this object, so it must stay in place, uncopied, while the camera code runs.
    PillarArena() {
        model.vertexCount = 8;
        model.vertices = new Ms3dVertex[8];
        for (int i = 0; i < 8; ++i) {
            float* p = model.vertices[i].position;
            // The bits of the corner number choose low or high for x, y and z. Corner 5 has bits 0
            // and 2 set, so it is (6, 0, 1).
            for (int axis = 0; axis < 3; ++axis) p[axis] = (i >> axis & 1) ? kHigh[axis] : kLow[axis];
        }
        // Each row goes round one side of the pillar. Opposite sides run the same way round, so
        // the winding does not tell inside from outside: 0, 1, 3, 2 and 4, 5, 7, 6 both face +z.
        const uint16_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        model.triangleCount = 12;
        model.triangles = new Ms3dTriangle[12];
        for (int f = 0; f < 6; ++f) {
            const uint16_t* q = faces[f];
            // Cuts the quad along the diagonal from its first to its third corner.
            const uint16_t halves[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (int h = 0; h < 2; ++h)
                for (int k = 0; k < 3; ++k) model.triangles[f * 2 + h].vertexIndices[k] = halves[h][k];
        }
        model.groupCount = 1;
        model.groups = new Ms3dGroup[1];
        model.groups[0].triangleCount = 12;
        model.groups[0].triangleIndices = new uint16_t[12];
        for (uint16_t t = 0; t < 12; ++t) model.groups[0].triangleIndices[t] = t;
        scene.model = &model;
        sceneries = &box;
        sceneryCount = 1;
        currentScenery = 0;
        currentScene = &scene;
    }
    // Runs before the members are destroyed, so the globals do not go on pointing at a box and a
    // scene that are gone.
    ~PillarArena() {
        currentScene = nullptr;
        sceneries = nullptr;
        sceneryCount = 0;
    }
    // Whether the segment passes through the pillar grown by `pad`.
    static bool Crosses(const Vec3& a, const Vec3& b, float pad) {
        const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        // The part of the segment that lies within the slabs of all axes looked at so far, as
        // fractions from 0 at `a` to 1 at `b`.
        double enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const double d = to[axis] - from[axis];
            const double lo = kLow[axis] - pad, hi = kHigh[axis] + pad;
            // The segment does not move along this axis, so the division below is impossible and
            // its position alone decides. When both ends are the same point, all three axes come
            // here and the answer is whether that point lies in the grown pillar.
            if (std::fabs(d) < 1e-12) {
                if (from[axis] < lo || from[axis] > hi) return false;
                continue;
            }
            double t0 = (lo - from[axis]) / d, t1 = (hi - from[axis]) / d;
            // A segment running towards smaller values meets the high face first. From x = 10 to x
            // = 0 with no pad, the fractions come out as 0.6 and 0.4 and are put in order.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::fmax(enter, t0);
            leave = std::fmin(leave, t1);
        }
        // The slabs overlap only if the last entry comes no later than the first exit. In the
        // example from x = 10, 0.4 to 0.6 is left if y and z lie within the pillar.
        return enter <= leave;
    }
};

TEST_F(FightCamera, FixedPostInsideOrBehindScenerySeesTheFightersFromClearGround) {
    PillarArena arena;
    const CameraFighter f1 = StandingAt(-1, 0), f2 = StandingAt(1, 0);
    struct Case {
        const char* what;
        Vec3 post;
    } cases[] = {
        {"inside the pillar", Vec3(5, 3, 0)},
        {"behind the pillar", Vec3(10, 3, 0.2f)},
        {"outside the arena and at the floor", Vec3(-30, 0.25f, 30)},
    };
    for (const Case& c : cases) {
        // Starts each post from the same clear place, so that nothing carries over from the case
        // before.
        ResetFightCamera(Vec3(-5, 6, -8));
        shotMode = ShotFixedPost;
        shotTimer = 100;
        // The post is set by hand after the reset and the change of shot, as if the shot itself
        // had chosen this place.
        eyeGoal = c.post;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 4.0 / 3.0, 0.5, 150);
        glMatrixMode(GL_MODELVIEW);
        // 300 frames of 0.05 s are 15 s, long enough for the eased eye to settle and too short for
        // the timer of 100 s to end the shot.
        for (int frame = 0; frame < 300; ++frame) {
            // Each frame's view needs an identity matrix to start from. After the loop the
            // matrices then hold the last view alone, which is what ExtractFrustum reads.
            glLoadIdentity();
            UpdateFightCamera(f1, f2, Frame(0.05));
        }
        ExtractFrustum();
        // A segment from a point to itself asks whether the point is inside the pillar or within
        // half a unit of it.
        EXPECT_FALSE(PillarArena::Crosses(eyeGoal, eyeGoal, 0.5f)) << c.what;
        EXPECT_FALSE(PillarArena::Crosses(cameraEye, cameraEye, 0.5f)) << c.what;
        EXPECT_GE(eyeGoal.y, 1.0f) << c.what;
        for (const CameraFighter* f : {&f1, &f2}) {
            // The sight lines are tested against the pillar itself, with no pad: passing close by
            // is allowed, being hidden is not.
            EXPECT_FALSE(PillarArena::Crosses(cameraEye, f->neck, 0)) << c.what;
            EXPECT_FALSE(PillarArena::Crosses(cameraEye, f->groundPoint + Vec3(0, 0.5f, 0), 0)) << c.what;
            EXPECT_TRUE(SphereInFrustum(f->neck, 0)) << c.what;
            EXPECT_TRUE(SphereInFrustum(f->groundPoint + Vec3(0, 1.2f, 0), 0)) << c.what;  // the hips
        }
    }
}

// Only a goal that the scenery really blocks is moved: outside the arena,
// low or far, an open view stands as the shot drew it.
TEST_F(FightCamera, OnlyAnEyeGoalTheSceneryBlocksIsMoved) {
    PillarArena arena;
    const CameraFighter f1 = StandingAt(-1, 0), f2 = StandingAt(1, 0);
    const Vec3 target(0, 2, 0);
    struct Case {
        const char* what;
        Vec3 eye;
        bool moves;
    } cases[] = {
        {"an orbit beyond the arena's edge", Vec3(-3, 4, 20), false},
        {"a post just above the floor", Vec3(0, 0.3f, -9), false},
        {"an orbit far out", Vec3(-20, 6, -20), false},
        {"behind the pillar", Vec3(10, 3, 0.2f), true},
        {"inside the pillar", Vec3(5, 3, 0), true},
    };
    // The arena's limits are 11 in x and z, so the orbits at z = 20 and at (-20, -20) are outside
    // it and must still come back as they were.
    for (const Case& c : cases) {
        const Vec3 goal = ClearEyeGoal(c.eye, target, f1, f2);
        // The comparison is exact, so even a slight shift of a goal that was already clear counts
        // as a move.
        EXPECT_EQ(!(goal == c.eye), c.moves) << c.what;
        EXPECT_TRUE(EyeSeesTheFight(goal, target, f1, f2)) << c.what;
    }
}

// The framing: both fighters in view and neither hidden behind the other,
// the eye goal nearest the shot's own that frames them, and the winner's
// face after a kill.
TEST(CameraFraming, TellsAFramedViewFromAHiddenOrCutOffOne) {
    const CameraFighter f1 = StandingAt(-1.5f, 0), f2 = StandingAt(1.5f, 0);
    const Vec3 up(0, 1, 0), middle(0, 2, 0);
    struct Case {
        const char* what;
        Vec3 eye, target;
        // `well` is the stricter verdict. The view almost along the line between the fighters
        // passes the first and fails the second.
        bool framed, well;
    } cases[] = {
        {"side view", Vec3(0, 4, 9), middle, true, true},
        {"along the line, behind fighter 1", Vec3(-12, 2, 0), middle, false, false},
        {"inside fighter 1", Vec3(-1.5f, 2.5f, 0.5f), middle, false, false},
        {"looking away", Vec3(0, 4, 9), Vec3(0, 2, 20), false, false},
        {"fighter 2's neck with fighter 1 beside the eye", Vec3(1.5f, 3.4f, 3), f2.neck, false, false},
        {"a quarter off the line", Vec3(-9, 4, 6), middle, true, true},
        {"almost along the line", Vec3(-10, 2.5f, 3), middle, true, false},
    };
    for (const Case& c : cases) {
        const FightFraming framing = FramingOf(c.eye, c.target, up, f1, f2);
        EXPECT_EQ(framing.Framed(), c.framed) << c.what;
        EXPECT_EQ(framing.FramedWell(), c.well) << c.what;
    }
    // Straight down along `up` has no frustum.
    float planes[6][4];
    // The line of sight is parallel to `up`, so their cross product is zero and there is no
    // sideways axis to build the planes from.
    EXPECT_FALSE(FrustumOfView(Vec3(0, 10, 0), Vec3(0, 0, 0), up, kFramingAspect, planes));
}

TEST(CameraFraming, MovesOnlyAGoalThatDoesNotFrameTheFight) {
    CameraFighter f1 = StandingAt(-1.5f, 0), f2 = StandingAt(1.5f, 0);
    const Vec3 middle(0, 2, 0);
    struct Case {
        const char* what;
        Vec3 eye, target;
    } cases[] = {
        {"along the line", Vec3(-12, 2, 0), middle},
        {"over the shoulder, close", Vec3(-3.5f, 3.6f, -1), f2.neck},
        {"straight above", Vec3(0, 15, 0), middle},
        {"far beyond the fog", Vec3(0, 5, 80), middle},
        {"inside a fighter", Vec3(1.5f, 2, 0.3f), middle},
    };
    for (const Case& c : cases) {
        cameraEye = c.eye;  // the camera is where the shot put it
        cameraTarget = c.target;
        const Vec3 goal = FramingEyeGoal(c.eye, c.target, c.eye, f1, f2);
        // The test asks for the stricter verdict, since a view that is merely framed may be almost
        // along the fighters' line.
        EXPECT_TRUE(FramingOf(goal, c.target, Vec3(0, 1, 0), f1, f2).FramedWell()) << c.what;
        // Goals are brought to within 30 units of the target. The one at z = 80 starts about 80
        // away and has to come in; the 0.01 allows for rounding.
        EXPECT_LE(Length(goal - c.target), 30.01) << c.what;
    }
    const Vec3 side(0, 4, 9);
    cameraEye = side;
    cameraTarget = middle;
    // A goal that already frames the fight comes back unchanged, to the last bit.
    EXPECT_TRUE(FramingEyeGoal(side, middle, side, f1, f2) == side);
    // Fighter 2 has won, facing +x: from behind her (-x side is fighter 1's)
    // the goal comes round to where her face is seen.
    f1.fallen = true;
    f2.forward = Vec3(1, 0, 0);
    const Vec3 behind(-6, 4, 7);
    cameraEye = behind;
    cameraTarget = f2.neck;
    const Vec3 goal = FramingEyeGoal(behind, f2.neck, behind, f1, f2);
    EXPECT_TRUE(FramingOf(goal, f2.neck, Vec3(0, 1, 0), f1, f2).winnerFaceSeen);
    // She faces +x, so her face can be seen only from an eye with a larger x than her head; the
    // shot's own goal at -6 is on the wrong side.
    EXPECT_GT(goal.x, f2.head.x);
}

TEST(Frustum, SpheresTouchingAPlaneFromOutsideAreOutside) {
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExtractFrustumFrom(identity, identity);  // the clip cube -1..1
    // A sphere is in only if its radius is greater than its centre's distance beyond the plane. At
    // x = 2 the plane x = 1 is one unit away, so radius 1 is out and 1.01 is in. A point exactly
    // on the plane is out as well.
    struct Case {
        Vec3 centre;
        float radius;
        bool in;
    } cases[] = {
        {{0, 0, 0}, 0, true}, {{2, 0, 0}, 1, false}, {{2, 0, 0}, 1.01f, true},
        {{0, -1.5f, 0}, 0.4f, false}, {{0, 0, 3}, 2.5f, true}, {{1, 0, 0}, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SphereInFrustum(c.centre, c.radius), c.in) << c.centre.x << " " << c.radius;
}

// ---------------------------------------------------------------------------
// The enclosing wall
// ---------------------------------------------------------------------------

// A castle's curtain wall: inner face 24, outer 26.5, top 6.5.
const Vec3 kWall(24, 26.5f, 6.5f);

// Describes a group only by its range of distances from the vertical axis and its range of
// heights. The direction is not recorded, so a verdict has to hold all the way round.
GroupBounds Ring(float nearest, float farthest, float lowest, float highest) {
    GroupBounds g;
    g.nearestAxisDistance = nearest, g.farthestAxisDistance = farthest;
    g.lowest = lowest, g.highest = highest;
    return g;
}

// From the eye at (0, 3, 0), the sight line to the low hill's top, 8 high at 60, is at height 5
// where it meets the wall at 24, under the top of 6.5: hidden. The line to a peak 35 high at 70 is
// at about 14 there and passes over.
TEST(Enclosure, HidesOnlyWhatLiesWhollyBelowTheSightLineOverTheWall) {
    const GroupBounds valley = Ring(40, 120, -38, -38), crag = Ring(25, 45, -38, -4),
                      lowHill = Ring(60, 70, -10, 8), peaks = Ring(70, 92, -38, 35), tower = Ring(21.7f, 29.3f, 0, 14);
    struct Case {
        const char* what;
        // `wall` holds three measures, not a place: inner face, outer face and top. All zeros mean
        // that there is no wall.
        Vec3 wall, eye;
        GroupBounds group;
        bool hidden;
    } cases[] = {
        {"valley from the ring", kWall, {-2, 4.5f, 7}, valley, true},
        {"valley from the ring's edge", kWall, {0, 3, -10}, valley, true},
        {"crag below the wall's foot", kWall, {0, 3, -10}, crag, true},
        {"crag from above the wall top", kWall, {0, 9, 0}, crag, true},
        {"hill under the sight line", kWall, {0, 3, 0}, lowHill, true},
        {"peaks over the wall", kWall, {0, 3, 0}, peaks, false},
        {"valley from high above", kWall, {0, 60, 0}, valley, false},
        {"valley from outside the wall", kWall, {0, 15, 42}, valley, false},
        {"eye in the wall's face", kWall, {23.5f, 3, 0}, valley, false},
        {"eye at the ground", kWall, {0, 0.5f, 0}, valley, false},
        {"tower through the wall", kWall, {0, 3, 0}, tower, false},
        {"no wall at all", Vec3(), {0, 3, 0}, valley, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HiddenByEnclosure(c.wall, c.eye, c.group), c.hidden) << c.what;
}

// Whether the solid wall or the closed ground inside it stops the line of
// sight from the eye to p, walked in small steps.
bool SightBlocked(const Vec3& eye, const Vec3& p) {
    // The longest line tried here is under 170 units, so a step is shorter than 0.05, against a
    // wall 2.5 thick.
    const int steps = 4000;
    // Begins at 1 and stops before `steps`, so that neither the eye nor the point itself counts as
    // an obstacle.
    for (int i = 1; i < steps; ++i) {
        const Vec3 q = eye + (p - eye) * (double(i) / steps);
        const double across = std::hypot(q.x, q.z);
        // The ground closes the view only within the inner face; beyond the wall the land may lie
        // lower.
        if (across <= kWall.x && q.y <= 0) return true;
        // The wall has no lower edge here, so a line that passes under its foot is blocked as
        // well.
        if (across >= kWall.x && across <= kWall.y && q.y <= kWall.z) return true;
    }
    return false;
}

TEST(Enclosure, WhatItHidesIsHiddenFromEveryPointOfTheGroup) {
    SeedRandom(5);
    // The remainder runs from 0 to 10000, so both `lo` and `hi` can come up.
    auto uniform = [](float lo, float hi) { return lo + (hi - lo) * float(Rand() % 10001) / 10000; };
    int hiddenGroups = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const double a = uniform(0, 6.2832f);
        // At most 23, which keeps the eye at least one unit inside the inner face at 24.
        const float eyeAcross = uniform(0, 23);
        const Vec3 eye(float(eyeAcross * std::cos(a)), uniform(0.5f, 30), float(eyeAcross * std::sin(a)));
        const float nearest = uniform(20, 80), lowest = uniform(-40, 10);
        const GroupBounds group = Ring(nearest, nearest + uniform(0, 40), lowest, lowest + uniform(0, 20));
        // Groups reported as visible are passed over. Drawing something hidden only costs time;
        // hiding something visible would leave a hole in the picture.
        if (!HiddenByEnclosure(kWall, eye, group)) continue;
        ++hiddenGroups;
        for (int k = 0; k < 20; ++k) {
            const double b = uniform(0, 6.2832f);
            const float r = uniform(group.nearestAxisDistance, group.farthestAxisDistance);
            const Vec3 p(float(r * std::cos(b)), uniform(group.lowest, group.highest), float(r * std::sin(b)));
            ASSERT_TRUE(SightBlocked(eye, p)) << "eye " << eye.x << "," << eye.y << "," << eye.z << " point " << p.x
                                              << "," << p.y << "," << p.z;
        }
    }
    // A function that never hid anything would pass the loop without a single check, so a minimum
    // number of hidden groups is required.
    EXPECT_GT(hiddenGroups, 200) << "the test hides a fair share of what is hidden";
}

// ---------------------------------------------------------------------------
// Particles, splats and rain
// ---------------------------------------------------------------------------

class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        SeedRandom(3);
        ASSERT_TRUE(AllocateEffectPools());
        // Static because `sceneries` keeps its address after SetUp has returned. The radius of 10
        // is what decides where drops may leave splats.
        static SceneryInfo round = Arena(SceneryRound, Vec3(10, 0, 0), 1.0f);
        sceneries = &round;
        sceneryCount = 1;
        currentScenery = 0;
    }
    void TearDown() override {
        FreeEffectPools();
        sceneries = nullptr;
        sceneryCount = 0;
        isRaining = false;
    }
    int LiveParticles() {
        int n = 0;
        // Life above 0 marks a slot in use; the comparison adds 1 for each such slot.
        for (int i = 0; i < kParticlePoolSize; ++i) n += particles[i].life > 0;
        return n;
    }
    int ActiveSplats() {
        int n = 0;
        for (int i = 0; i < kSplatPoolSize; ++i) n += splats[i].active;
        return n;
    }
};

TEST_F(Effects, PoolsStopAtAThousand) {
    EXPECT_EQ(SpawnParticles(0, 1, 0, 0, 0, 0, 0, ParticleSpark), 0);
    // The return value is the number really made: 1200 asked for fills the pool, and the 5 asked
    // for next find no free slot.
    EXPECT_EQ(SpawnParticles(0, 1, 0, 0, 0, 0, 1200, ParticleSpark), kParticlePoolSize);
    EXPECT_EQ(SpawnParticles(0, 1, 0, 0, 0, 0, 5, ParticleSpark), 0);
    // Each splat gets a lifetime of its own, which tells them apart. Had the last one overwritten
    // slot 0, that slot would hold 1005 instead of 5.
    for (int i = 0; i < 1001; ++i) AddSplat(i * 0.001f, 0, 0, 1, 0, 0, 5.0f + i);
    EXPECT_EQ(ActiveSplats(), kSplatPoolSize);
    EXPECT_FLOAT_EQ(splats[0].timeLeft, 5.0f);  // the oldest stays; the newest was dropped
}

TEST_F(Effects, DropsSplatOnlyInsideTheArenaAndSparksNever) {
    struct Case {
        int kind;
        float x;
        int splats;
    } cases[] = {{ParticleBlood, 2, 1}, {ParticleBlood, 30, 0}, {ParticleRain, -3, 1}, {ParticleSpark, 0, 0}};
    for (const Case& c : cases) {
        ClearParticles();
        ClearSplats();
        // Starts just above the ground at 0.2 and heads down, so it lands within the first few of
        // the 200 frames. The drop at x = 30 comes down outside the arena's radius of 10 and
        // leaves nothing.
        SpawnParticles(c.x, 0.2f, 0, 0, -3, 0, 1, c.kind);
        for (int frame = 0; frame < 200; ++frame) UpdateParticles(0.02);
        EXPECT_EQ(ActiveSplats(), c.splats) << c.kind << " at " << c.x;
        EXPECT_EQ(LiveParticles(), 0) << "the streak dies once its tail is under the ground";
    }
}

TEST_F(Effects, SplatFadesAndLeavesOnTime) {
    // The height of 5 is ignored, since splats lie on the ground. The lifetime of 0.3 outlasts
    // 0.29 s but not the 0.02 s more.
    AddSplat(1, 5, 1, 0.5f, 0.5f, 0.75f, 0.3f);
    EXPECT_FLOAT_EQ(splats[0].position.y, 0);
    UpdateSplats(0.29);
    EXPECT_TRUE(splats[0].active);
    UpdateSplats(0.02);
    EXPECT_FALSE(splats[0].active);
    // A negative time leaves the lifetime to AddSplat, which picks one in the range checked here.
    // The slot of the splat that has just faded is used again.
    AddSplat(1, 0, 1, 1, 0, 0, -1);
    EXPECT_GE(splats[0].timeLeft, 1.0f);
    EXPECT_LE(splats[0].timeLeft, 100.91f);
}

TEST_F(Effects, StoppedTimeFreezesRainParticlesAndSplats) {
    isRaining = true;
    rainTimer = 0.01f;
    // The rain is 0.01 s from due, but a hundred calls with no time passing must not bring it
    // closer.
    for (int i = 0; i < 100; ++i) EmitRain(0, 10);
    EXPECT_EQ(LiveParticles(), 0);
    // More than the 0.01 s left on the timer, so this call lets one burst fall.
    EmitRain(0.02, 10);
    const int drops = LiveParticles();
    EXPECT_GE(drops, 3);
    EXPECT_LE(drops, 15);
    for (int i = 0; i < kParticlePoolSize; ++i) {
        if (particles[i].life <= 0) continue;
        EXPECT_FLOAT_EQ(particles[i].position.y, 20);
        EXPECT_EQ(particles[i].position.x, std::floor(particles[i].position.x));  // whole units
        EXPECT_LE(std::fabs(particles[i].position.x), 10);
    }
    const Vec3 before = particles[0].position;
    UpdateParticles(0);
    EXPECT_TRUE(particles[0].position == before);
}

TEST_F(Effects, RainFallsOverTheWholeArena) {
    isRaining = true;
    const float b = 10;
    // Low starts at the top of the range and high at the bottom, so the first drop replaces both.
    float low[2] = {b, b}, high[2] = {-b, -b};
    int quarters[4] = {};
    for (int burst = 0; burst < 400; ++burst) {
        // Emptied before each burst, so that no drop is counted twice and the pool does not fill
        // up.
        ClearParticles();
        // Already overdue, so each call brings a burst instead of waiting for the timer.
        rainTimer = -1;
        EmitRain(0.01, b);
        for (int i = 0; i < kParticlePoolSize; ++i) {
            if (particles[i].life <= 0) continue;
            const float at[2] = {particles[i].position.x, particles[i].position.z};
            for (int axis = 0; axis < 2; ++axis) {
                low[axis] = std::fmin(low[axis], at[axis]);
                high[axis] = std::fmax(high[axis], at[axis]);
            }
            // The index takes 1 from x and 2 from z: a drop with both at 0 or above goes to
            // quarter 3, one with both below to quarter 0.
            ++quarters[(at[0] >= 0 ? 1 : 0) + (at[1] >= 0 ? 2 : 0)];
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        // The drops stand on whole units, so one must come at -9 or lower and one at 8 or higher,
        // and none may pass 10 either way.
        EXPECT_LE(low[axis], -b + 1) << "axis " << axis;
        EXPECT_GE(high[axis], b - 2) << "axis " << axis;
        EXPECT_GE(low[axis], -b);
        EXPECT_LE(high[axis], b);
    }
    for (int quarter : quarters) EXPECT_GT(quarter, 100);
}

// ---------------------------------------------------------------------------
// Cloud texture steps
// ---------------------------------------------------------------------------

TEST(CloudTexture, CoverCurveThresholds) {
    // Noise up to 50 is fully opaque, and each step beyond it takes 0.05 of the opacity away.
    // Noise 60 leaves half, 127 once cut to a whole number; 69 leaves 0.05 of 255, which gives 12;
    // at 70 nothing is left.
    cloudCover = 50;
    cloudSharpness = 0.05f;
    const struct {
        int noise, opacity;
    } cases[] = {{0, 255}, {50, 255}, {60, 127}, {69, 12}, {70, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(CloudCover(c.noise), c.opacity) << c.noise;
}

TEST(CloudTexture, SmoothingWrapsAndDarkens) {
    uint8_t src[16] = {}, dst[16] = {};
    src[0] = 200;  // (0, 0)
    // The average of 200 and three zeros is 50, and 80 % of that is 40. The bright cell is a left,
    // upper or upper-left neighbour of the other three cells that get it.
    SmoothImage(src, dst, 4);
    // Each cell averages itself with its left, upper and upper-left neighbours.
    EXPECT_EQ(dst[0], 40);
    EXPECT_EQ(dst[1], 40);      // (1, 0)
    EXPECT_EQ(dst[4], 40);      // (0, 1)
    EXPECT_EQ(dst[5], 40);      // (1, 1)
    EXPECT_EQ(dst[3], 0);       // (3, 0): left of the bright cell, not right of it
    uint8_t flat[16];
    memset(flat, 100, sizeof flat);
    SmoothImage(flat, dst, 4);
    EXPECT_EQ(dst[15], 80);  // 80 % of a flat image
}

TEST(CloudTexture, UpscaleKeepsGridValuesAndWraps) {
    const uint8_t grid[4] = {0, 100, 200, 40};  // 2 x 2
    uint8_t image[8 * 8];
    // Two cells repeated twice across 8 pixels give each cell 2 pixels, so the grid's values
    // appear at even positions and the odd ones lie halfway between: 50 between 0 and 100.
    UpscaleGrid(grid, 2, image, 8, 2);  // period 4, repeated twice
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[2], 100);
    EXPECT_EQ(image[2 * 8], 200);
    EXPECT_EQ(image[2 * 8 + 2], 40);
    EXPECT_EQ(image[1], 50);             // halfway along the first row
    EXPECT_EQ(image[3], 50);             // halfway back to the first column
    EXPECT_EQ(image[4 * 8 + 4], image[0]);  // the tile repeats
}

// The cloud picture's colour stays near white however thin the cloud is:
// a colour that fell with the opacity blended into dark rings on the sky.
TEST(CloudTexture, ThinCloudIsWhiteNotDark) {
    constexpr int n = 8, size = 64;
    // The work buffer has room for three pictures of a byte per pixel and two n by n grids: 3 *
    // 4096 + 2 * 64 = 12416 bytes.
    std::vector<uint8_t> rgba(size * size * 4), work(3 * size * size + 2 * n * n);
    SeedRandom(9);
    cloudCover = 60;
    BuildCloudPixels(rgba.data(), work.data(), n, size);
    int thin = 0;
    for (int i = 0; i < size * size; ++i) {
        const uint8_t* p = &rgba[4 * i];
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_GE(p[0], 215) << "pixel " << i << " opacity " << int(p[3]);
        // Thin means visible but less than half opaque, where a darker colour would show most
        // against the sky.
        if (p[3] > 0 && p[3] < 128) {
            ++thin;
            EXPECT_GE(p[0], 245);
        }
    }
    // Makes sure that there was some thin cloud to judge; without it the stricter check might
    // never have run.
    EXPECT_GT(thin, 0);
}

// ---------------------------------------------------------------------------
// Next arena and the shadow projection
// ---------------------------------------------------------------------------

TEST(NextScenery, NeverRepeatsWithTwoOrMoreAndKeepsTheOnlyOne) {
    SceneryInfo three[3];
    sceneries = three;
    sceneryCount = 3;
    currentScenery = 1;
    SeedRandom(5);
    // An even draw among all three would repeat the current arena about one time in three, so 200
    // draws would show it.
    for (int i = 0; i < 200; ++i) {
        const int before = currentScenery;
        ChooseNextScenery();
        EXPECT_NE(currentScenery, before);
    }
    // With a single arena there is no other to find, so the choice must end at once. It must also
    // give 0, even if the index was left at 1 or 2.
    sceneryCount = 1;
    for (int i = 0; i < 10; ++i) {
        ChooseNextScenery();
        EXPECT_EQ(currentScenery, 0);
    }
    // The array is local to this test, so the global pointer has to be cleared before it goes.
    sceneries = nullptr;
    sceneryCount = 0;
}

TEST(PlanarShadow, PointLandsAlongTheLightOnTheGround) {
    // The plane y = 0 as coefficients of x, y, z and a constant.
    const float ground[4] = {0, 1, 0, 0};
    // The last value of 0 makes this a direction, as from a light infinitely far away, and not a
    // position.
    const float light[4] = {0, 10, 4, 0};
    const Matrix4 m = PlanarShadowMatrix(ground, light);
    const double p[4] = {1, 5, 2, 1};
    double out[4] = {};
    // The matrix is stored by columns, as GL keeps it, so row r of column c is at c * 4 + r.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r] += m.m[c * 4 + r] * p[c];
    // The result is homogeneous and has to be divided by its fourth value to give a place.
    EXPECT_NEAR(out[1] / out[3], 0, 1e-9);
    EXPECT_NEAR(out[0] / out[3], 1, 1e-9);
    // The light falls 4 in z for each 10 in height, so from a height of 5 the point shifts by 2
    // and lands at z = 0; x does not change.
    EXPECT_NEAR(out[2] / out[3], 2 - 0.4 * 5, 1e-9);
}

// ---------------------------------------------------------------------------
// Shadow neighbours over split vertices
// ---------------------------------------------------------------------------

struct TinyMesh {
    // Room for 8 points and 4 triangles; the counts given to the constructor must not exceed
    // these.
    Ms3dVertex vertices[8];
    Ms3dTriangle triangles[4];
    ShadowTriangle faces[4];
    // Points at the arrays of this same object, so a copy would still refer to the first one's
    // data.
    PartMesh mesh;
    TinyMesh(const float (*points)[3], int pointCount, const uint16_t (*corners)[3], int triangleCount) {
        for (int v = 0; v < pointCount; ++v)
            for (int c = 0; c < 3; ++c) vertices[v].position[c] = points[v][c];
        for (int t = 0; t < triangleCount; ++t)
            for (int c = 0; c < 3; ++c) triangles[t].vertexIndices[c] = corners[t][c];
        mesh.vertexCount = static_cast<uint16_t>(pointCount);
        mesh.vertices = vertices;
        mesh.triangleCount = static_cast<uint16_t>(triangleCount);
        mesh.triangles = triangles;
        mesh.shadowFaces = faces;
        // Comes last because it works from the finished points, corners and counts, and writes its
        // result into `faces`.
        FindTriangleNeighbours(mesh);
    }
};

TEST(ShadowNeighbours, SplitSeamsStillMeetAndTheTwoSidesOfASheetDoNot) {
    // A square as two triangles whose shared corners are separate vertices
    // at the same points (a texture seam), then the same square's back side.
    const float points[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The last two triangles repeat the first two with their corners in reverse, so they cover the
    // same square facing the other way.
    const uint16_t corners[4][3] = {{0, 1, 2}, {3, 4, 5}, {2, 1, 0}, {5, 4, 3}};
    TinyMesh front(points, 6, corners, 2);
    // Edge 2 of triangle 0 runs from (1, 1, 0) to (0, 0, 0), and edge 0 of triangle 1 runs back
    // between the same places through vertices 3 and 4. They can be matched only by position,
    // since the vertex numbers differ.
    EXPECT_EQ(front.faces[0].neighbours[2], 1);  // edge 2 → 0 meets the other half
    EXPECT_EQ(front.faces[1].neighbours[0], 0);
    // All four triangles now share the diagonal's two end points, so position alone no longer
    // settles which edge belongs to which.
    TinyMesh sheet(points, 6, corners, 4);
    for (int t = 0; t < 4; ++t)
        for (int n : sheet.faces[t].neighbours) {
            // A negative number marks an edge without a neighbour, which is right for the rim of
            // the square.
            if (n < 0) continue;
            // Flipping bit 1 pairs triangle 0 with 2 and 1 with 3.
            const int twin = t ^ 2;  // the same corners on the other side
            EXPECT_NE(n, twin) << "triangle " << t;
        }
    EXPECT_EQ(sheet.faces[0].neighbours[2], 1);  // the front halves still meet
}

}  // namespace
