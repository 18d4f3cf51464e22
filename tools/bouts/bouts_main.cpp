// scuffler-bouts: computer-against-computer bouts with no window, for
// tuning the fight and proving it safe. Each bout is a fresh match at the
// chosen level (or, with --chain, the next bout of one endless match, as
// the screensaver plays it), fought by fighters drawn at random from the
// shipped packs. One line per bout, then one line of JSON that sums up the
// run.
//
//   scuffler-bouts [--bouts N] [--seed S] [--level L] [--chain] [--game-hours H] [--fps F] [--data FOLDER]
//
// --game-hours plays on past N bouts until that much game time has passed;
// --fps steps the fight at F frames a second (60 by default).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "characters/part_mesh.h"
#include "fight/body_contact.h"
#include "fight/fight_tally.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "headless_fight.h"
#include "heavy_swing_watch.h"
#include "math/random.h"
#include "world/scenery.h"
#include "world/world.h"

namespace {

// A bout that has not ended after this much game time is stopped and
// counted as unfinished.
constexpr double kLongestBoutSeconds = 600;
// An opponent's aggression rises by 5 to 9 a bout, 7 on average.
constexpr int kAggressionPerLevel = 7;
constexpr int kStartAggression = 5;

struct Options {
    int bouts = 200;
    unsigned seed = 1;
    int level = 1;
    bool chain = false;
    double gameHours = 0;
    int framesPerSecond = headless::kDefaultFramesPerSecond;
    std::string data;
};

struct BoutResult {
    double seconds = 0;  // game time from the end of the countdown to the fall
    bool finished = false;
    int winner = 0;  // 0: both fell
    int deathMove = -1;
    int64_t parries = 0;
    int64_t beheadings = 0;
    bool fallenLying = true;  // at the fade, the fallen fighter lies on the ground
};

struct RunTotals {
    int64_t outsideArena = 0;  // fighter-frames
    int64_t nanPoses = 0;      // fighter-frames
    int64_t bodiesInEachOther = 0;  // frames with the two bodies more than a graze into each other
    int unfinished = 0;
    int fallenStanding = 0;  // bouts whose fallen fighter was not lying down at the fade
    double fallenLowest = 0;  // the lowest point of a fallen fighter's skin or joints (the root aside) at the fade
    headless::CameraWatch camera;
    headless::HeavySwingWatch heavySwings;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: scuffler-bouts [--bouts N] [--seed S] [--level L] [--chain] [--game-hours H] [--fps F] [--data FOLDER]\n");
}

bool ParseInt(const char* text, long lowest, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest) return false;
    *out = value;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        long value = 0;
        if (flag == "--chain") {
            options.chain = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* argument = argv[++i];
        if (flag == "--data") {
            options.data = argument;
            if (!options.data.empty() && options.data.back() != '/') options.data += '/';
        } else if (flag == "--bouts" && ParseInt(argument, 1, &value)) {
            options.bouts = static_cast<int>(value);
        } else if (flag == "--seed" && ParseInt(argument, 0, &value)) {
            options.seed = static_cast<unsigned>(value);
        } else if (flag == "--game-hours") {
            char* end = nullptr;
            options.gameHours = std::strtod(argument, &end);
            if (end == argument || *end != '\0' || !(options.gameHours >= 0)) return false;
        } else if (flag == "--level" && ParseInt(argument, 1, &value)) {
            options.level = static_cast<int>(value);
        } else if (flag == "--fps" && ParseInt(argument, 10, &value) && value <= 1000) {
            options.framesPerSecond = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return true;
}

std::string DataFolder(const Options& options) {
    return options.data.empty() ? std::string(SCUFFLER_DATA_DIR) + "/" : options.data;
}

bool PoseIsFinite(const Fighter* f) {
    if (!std::isfinite(f->position.x) || !std::isfinite(f->position.z)) return false;
    for (int j = 0; j < f->jointPositionCount; ++j) {
        const Vec3& p = f->jointPositions[j];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

// Deeper than this, one body is seen going into the other; the limb a
// blow is struck with may meet the body it strikes, as in the fight.
constexpr double kVisibleOverlap = 0.05;

void InspectFrame(RunTotals& totals) {
    if (MeasureBodyOverlap(fighter1->jointPositions, fighter2->jointPositions, StrikingCapsules(fighter1->move),
                           StrikingCapsules(fighter2->move))
            .depth > kVisibleOverlap)
        ++totals.bodiesInEachOther;
    for (const Fighter* f : {fighter1, fighter2}) {
        if (!PoseIsFinite(f)) ++totals.nanPoses;
        const Vec3 g = GroundPoint(f);
        if (!IsInsideArena(g.x, g.y, g.z)) ++totals.outsideArena;
    }
}

// A fallen fighter lies with her head and pelvis near the ground; a fighter
// still standing or kneeling has them well above it.
constexpr float kLyingHeight = 1.0f;
bool LiesOnTheGround(const Fighter* f) {
    return f->jointPositions[JointHead].y < kLyingHeight && f->jointPositions[JointPelvis].y < kLyingHeight;
}

bool FallenLying() {
    for (const Fighter* f : {fighter1, fighter2})
        if (f->health <= 0 && !LiesOnTheGround(f)) return false;
    return true;
}

// How far under the ground the fallen reach, skin and joints (the root,
// between the feet, goes under it by design when she lies down).
double FallenLowest() {
    double lowest = 0;
    for (const Fighter* f : {fighter1, fighter2}) {
        if (f->health > 0) continue;
        for (int j = JointRoot + 1; j < f->jointPositionCount; ++j) lowest = std::fmin(lowest, f->jointPositions[j].y);
        for (const PartMesh* mesh : {f->head, f->top, f->bottom}) {
            if (!mesh || (mesh == f->head && f->headSevered)) continue;
            for (int v = 0; v < mesh->vertexCount; ++v) {
                const float* p = mesh->vertices[v].position;
                lowest = std::fmin(lowest, (RotateVector(f->orientation, Vec3(p[0], p[1], p[2])) + f->position).y);
            }
        }
    }
    return lowest;
}

// Both fighters of a level-L bout have the aggression the match would have
// given them by then.
void SetLevel(int boutLevel) {
    level = boutLevel;
    fighter1->aggression = fighter2->aggression = kStartAggression + kAggressionPerLevel * (boutLevel - 1);
}

// Plays the current bout from its countdown to the end of the result.
BoutResult PlayBout(RunTotals& totals) {
    BoutResult result;
    totals.camera.unframedRun = 0;
    // A chained bout begins once the last one has faded out.
    while (fighter1 && fighter2 && matchPhase == BoutOver) headless::StepFrame();
    const FightTally before = fightTally;
    double fightStart = -1;
    while (true) {
        headless::StepFrame();
        if (!fighter1 || !fighter2) break;
        InspectFrame(totals);
        totals.camera.Watch();
        const double now = headless::GameSeconds();
        totals.heavySwings.Watch(now);
        if (fightStart < 0 && matchPhase != Countdown) fightStart = now;
        if (matchPhase == BoutOver && !result.finished) {
            result.finished = true;
            result.seconds = now - fightStart;
            const bool alive1 = fighter1->health > 0, alive2 = fighter2->health > 0;
            result.winner = alive1 ? 1 : alive2 ? 2 : 0;
            const Fighter* fallen = alive1 ? fighter2 : fighter1;
            result.deathMove = fallen->move;
        }
        if (result.finished && phaseTimer < 0) {  // the result has been shown
            result.fallenLying = FallenLying();
            if (!result.fallenLying) ++totals.fallenStanding;
            totals.fallenLowest = std::fmin(totals.fallenLowest, FallenLowest());
            break;
        }
        if (fightStart >= 0 && now - fightStart > kLongestBoutSeconds) {
            result.seconds = now - fightStart;
            ++totals.unfinished;
            break;
        }
    }
    result.parries = fightTally.parries - before.parries;
    result.beheadings = fightTally.beheadings - before.beheadings;
    return result;
}

double Quartile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double position = q * (values.size() - 1);
    const size_t below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - below);
}

void PrintBout(int number, const BoutResult& r) {
    std::printf("bout %d arena \"%s\" level %d %s %.1f s winner %d death %d parries %lld beheading %s\n", number,
                sceneries[currentScenery].name, level, r.finished ? "fought" : "UNFINISHED", r.seconds, r.winner, r.deathMove,
                static_cast<long long>(r.parries), r.beheadings > 0 ? "yes" : "no");
}

// How the heavy swings fared: how many were answered (early enough to
// duck, by the clips), and how many landed, by the victim's move then.
void PrintHeavySwings(const headless::HeavySwingWatch& w) {
    std::printf("\"heavy_swings\": {\"thrown\": %lld, \"answered\": %lld, \"answered_early\": %lld, "
                "\"landed_answered\": %lld, \"landed_unanswered\": %lld, \"beheadings\": %lld, \"landed_on\": {",
                static_cast<long long>(w.thrown), static_cast<long long>(w.answered), static_cast<long long>(w.answeredEarly),
                static_cast<long long>(w.landedAnswered), static_cast<long long>(w.landedUnanswered),
                static_cast<long long>(w.beheadings));
    bool first = true;
    for (int m = 0; m < kMoveCount; ++m) {
        if (w.landedOn[m] == 0) continue;
        std::printf("%s\"%d\": %lld", first ? "" : ", ", m, static_cast<long long>(w.landedOn[m]));
        first = false;
    }
    std::printf("}}, ");
}

void PrintSummary(const std::vector<BoutResult>& results, const RunTotals& totals, double wallSeconds) {
    std::vector<double> lengths;
    int withParry = 0;
    for (const BoutResult& r : results) {
        if (r.finished) lengths.push_back(r.seconds);
        if (r.parries > 0) ++withParry;
    }
    std::printf("{\"bouts\": %zu, \"median_s\": %.2f, \"q1_s\": %.2f, \"q3_s\": %.2f, \"parry_bout_share\": %.3f, ",
                results.size(), Quartile(lengths, 0.5), Quartile(lengths, 0.25), Quartile(lengths, 0.75),
                results.empty() ? 0.0 : static_cast<double>(withParry) / results.size());
    std::printf("\"moves\": [");
    for (int m = 0; m < kMoveCount; ++m)
        std::printf("%s{\"move\": %d, \"started\": %lld, \"landed\": %lld}", m ? ", " : "", m,
                    static_cast<long long>(fightTally.started[m]), static_cast<long long>(fightTally.landed[m]));
    std::printf("], \"deaths_by_move\": {");
    for (int m = MoveFirstDeath; m <= MoveLastDeath; ++m)
        std::printf("%s\"%d\": %lld", m > MoveFirstDeath ? ", " : "", m, static_cast<long long>(fightTally.deaths[m]));
    std::printf("}, \"beheadings\": %lld, \"outside_arena\": %lld, \"nan_poses\": %lld, \"unfinished\": %d, "
                "\"fallen_standing\": %d, \"fallen_lowest\": %.3f, \"bodies_in_each_other\": %lld, ",
                static_cast<long long>(fightTally.beheadings), static_cast<long long>(totals.outsideArena),
                static_cast<long long>(totals.nanPoses), totals.unfinished, totals.fallenStanding, totals.fallenLowest,
                static_cast<long long>(totals.bodiesInEachOther));
    const headless::CameraWatch& camera = totals.camera;
    std::printf("\"framed_share\": %.4f, \"longest_unframed_s\": %.2f, \"orbit_shortened_share\": %.3f, ",
                camera.frames ? static_cast<double>(camera.framedFrames) / camera.frames : 1.0, camera.longestUnframed,
                camera.orbitFrames ? static_cast<double>(camera.orbitShortened) / camera.orbitFrames : 0.0);
    PrintHeavySwings(totals.heavySwings);
    std::printf("\"game_seconds\": %.0f, \"seconds\": %.2f}\n", headless::GameSeconds(), wallSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    SeedRandom(options.seed);
    headless::SetFramesPerSecond(options.framesPerSecond);
    if (!headless::LoadContent(DataFolder(options).c_str())) return 1;

    std::vector<BoutResult> results;
    RunTotals totals;
    fightTally = FightTally();
    const double gameSeconds = options.gameHours * 3600;
    for (int b = 0; b < options.bouts || headless::GameSeconds() < gameSeconds; ++b) {
        const bool fresh = !options.chain || b == 0;
        if (fresh && b > 0) ChooseNextScenery();  // each bout in another arena, as between bouts
        if (fresh && !StartMatch(nullptr, true, nullptr, true)) break;
        if (fresh) headless::EnterArena();
        if (!options.chain) SetLevel(options.level);
        results.push_back(PlayBout(totals));
        PrintBout(b + 1, results.back());
        if (!fighter1 || !fighter2) break;
        std::fflush(stdout);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    PrintSummary(results, totals, wall);
    headless::FreeContent();
    return results.size() >= static_cast<size_t>(options.bouts) ? 0 : 1;
}
