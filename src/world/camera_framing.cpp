// Whether a view frames the fight, and the eye goals near a shot's own
// that frame it better. A fighter is a sphere round her body; the view is
// the window's perspective (at the narrowest usual shape, 4:3, so wider
// screens only see more) looking from the eye at the target.
#include <algorithm>
#include <cmath>

#include "world/camera.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr double kParallelView = 1e-6;
// The top of the head above the head joint, and the room kept between the
// head or the feet and the frame's edge.
const Vec3 kAboveHead(0, 0.35f, 0);
constexpr float kFramingMargin = 0.4f;
// Well framed: at least this much of the farther fighter's sphere radius
// shows beside the nearer one, about where two bodies stand clear of each
// other on the screen.
constexpr double kShowingWell = 0.35;

double Horizontal(const Vec3& v) { return std::hypot(v.x, v.z); }

// The angle a sphere fills seen from `eye`, or a right angle when the eye
// is inside it.
double AngularRadius(const Vec3& eye, const CameraFighter& f) {
    const double distance = Length(f.bodyCentre - eye);
    if (distance <= f.bodyRadius) return 90 * kDegrees;
    return std::asin(f.bodyRadius / distance);
}

double AngleBetween(const Vec3& a, const Vec3& b) {
    const double la = Length(a), lb = Length(b);
    if (la == 0 || lb == 0) return 0;
    const double c = Dot(a, b) / (la * lb);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

// How much of the farther sphere's own angular radius shows beside the
// nearer one: below 0 it is wholly behind it; the eye inside either
// sphere counts as hidden.
double ShowingBeside(const Vec3& eye, const CameraFighter& a, const CameraFighter& b) {
    const bool aNearer = SquaredDistance(a.bodyCentre, eye) <= SquaredDistance(b.bodyCentre, eye);
    const CameraFighter& nearer = aNearer ? a : b;
    const CameraFighter& farther = aNearer ? b : a;
    if (SquaredDistance(eye, nearer.bodyCentre) <= double(nearer.bodyRadius) * nearer.bodyRadius) return -1;
    const double apart = AngleBetween(nearer.bodyCentre - eye, farther.bodyCentre - eye);
    const double farRadius = AngularRadius(eye, farther);
    return (apart + farRadius - AngularRadius(eye, nearer)) / farRadius;
}

// The face is towards the eye: the eye within this angle of her facing.
constexpr double kFaceSeenDegrees = 70;

// ...and near enough for it to be more than a speck.
constexpr double kFaceSeenFarthest = 12;

bool FaceSeen(const Vec3& eye, const CameraFighter& f) {
    if (SquaredDistance(eye, f.head) > kFaceSeenFarthest * kFaceSeenFarthest) return false;
    const Vec3 towardsEye(eye.x - f.head.x, 0, eye.z - f.head.z);
    const Vec3 facing(f.forward.x, 0, f.forward.z);
    return AngleBetween(towardsEye, facing) <= kFaceSeenDegrees * kDegrees;
}

// The one still standing when the other has fallen.
const CameraFighter* Winner(const CameraFighter& f1, const CameraFighter& f2) {
    if (f1.fallen == f2.fallen) return nullptr;
    return f1.fallen ? &f2 : &f1;
}

}  // namespace

bool FrustumOfView(const Vec3& eye, const Vec3& target, const Vec3& up, double aspect, float planes[6][4]) {
    const Vec3 ahead = target - eye;
    const double length = Length(ahead);
    if (length == 0) return false;
    const Vec3 f = ahead * (1.0 / length);
    Vec3 s = Cross(f, up);
    const double sideLength = Length(s);
    if (sideLength < kParallelView * Length(up)) return false;
    s = s * (1.0 / sideLength);
    const Vec3 u = Cross(s, f);
    // The look-at and perspective matrices, column-major, as the GL
    // utility library builds them.
    const float view[16] = {float(s.x), float(u.x), float(-f.x), 0, float(s.y), float(u.y), float(-f.y), 0,
                            float(s.z), float(u.z), float(-f.z), 0, float(-Dot(s, eye)), float(-Dot(u, eye)),
                            float(Dot(f, eye)), 1};
    const double focal = 1.0 / std::tan(kCameraFieldOfView * 0.5 * kDegrees);
    const double depth = kCameraNearPlane - kCameraFarPlane;
    const float projection[16] = {float(focal / aspect), 0, 0, 0, 0, float(focal), 0, 0, 0, 0,
                                  float((kCameraFarPlane + kCameraNearPlane) / depth), -1, 0, 0,
                                  float(2 * kCameraFarPlane * kCameraNearPlane / depth), 0};
    FrustumPlanesFrom(projection, view, planes);
    return true;
}

FightFraming FramingOf(const Vec3& eye, const Vec3& target, const Vec3& up, const CameraFighter& f1,
                       const CameraFighter& f2) {
    FightFraming framing;
    float planes[6][4];
    if (!FrustumOfView(eye, target, up, kFramingAspect, planes)) return framing;
    const CameraFighter* fighters[2] = {&f1, &f2};
    for (int i = 0; i < 2; ++i) {
        const CameraFighter& f = *fighters[i];
        framing.inView[i] = SphereInPlanes(planes, f.bodyCentre, 0);
        framing.wholeInView[i] = SphereInPlanes(planes, f.head + kAboveHead, -kFramingMargin) &&
                                 SphereInPlanes(planes, f.groundPoint, -kFramingMargin) &&
                                 SphereInPlanes(planes, f.bodyCentre, -kFramingMargin);
    }
    framing.showing = ShowingBeside(eye, f1, f2);
    const CameraFighter* winner = Winner(f1, f2);
    framing.winnerFaceSeen = winner == nullptr || FaceSeen(eye, *winner);
    return framing;
}

bool FightFraming::Framed() const { return inView[0] && inView[1] && showing > 0; }

bool FightFraming::FramedWell() const {
    return Framed() && wholeInView[0] && wholeInView[1] && showing >= kShowingWell && winnerFaceSeen;
}

namespace {

// The candidates round a shot's own eye goal, cheapest first in spirit:
// turned about the target, drawn back from it, raised above it.
constexpr int kTurnStepDegrees = 15;
constexpr int kTurnSteps = 12;  // to either side: all the way round
const double kDrawBack[] = {1.0, 1.25, 1.6, 2.0, 2.6, 3.4, 4.4};
const double kRaise[] = {0, 1.5, 3.0, 5.0};
constexpr double kNearestShot = 4.5;        // an eye nearer the target than this cannot hold both
constexpr double kFarthestShot = 30;        // farther, the fighters are specks
constexpr double kSteepestDegrees = 45;     // above this the shot looks down on the tops of heads
constexpr double kLowestFramingEye = 1.0;   // the eye's height above the floor, clear of the lens
// What a candidate costs beside its distance from the last goal: the
// shot's own choice is worth keeping.
constexpr double kCostPerTurnStep = 1.0;
constexpr double kCostPerDrawBack = 3.0;  // per 0.25 of the distance
constexpr double kCostPerRaise = 0.6;     // per unit
constexpr double kCostPerUnitMoved = 0.35;

// The offset from the target within the distances and the steepness a
// shot may have; a straight-down offset turns to `sideways`.
Vec3 Tempered(Vec3 offset, const Vec3& sideways) {
    double across = Horizontal(offset);
    if (across < 1e-3) {
        offset = Vec3(sideways.x, offset.y, sideways.z);
        across = Horizontal(offset);
        if (across < 1e-3) offset = Vec3(1, offset.y, 0), across = 1;
    }
    const double maxRise = across * std::tan(kSteepestDegrees * kDegrees);
    if (offset.y > maxRise) offset.y = static_cast<float>(maxRise);
    const double length = Length(offset);
    const double wanted = std::fmin(kFarthestShot, std::fmax(kNearestShot, length));
    return offset * (wanted / length);
}

Vec3 AboveFloor(Vec3 eye) {
    if (eye.y < kLowestFramingEye) eye.y = static_cast<float>(kLowestFramingEye);
    return eye;
}

}  // namespace

namespace {

struct Candidate {
    Vec3 eye;
    double cost;
};
constexpr int kCandidateCount = (2 * kTurnSteps) * (sizeof kDrawBack / sizeof kDrawBack[0]) *
                                (sizeof kRaise / sizeof kRaise[0]);
// Scenery sight lines cost far more than the framing: only the cheapest
// few well-framed places are tried against the arena.
constexpr int kSceneryTries = 8;

int GatherCandidates(const Vec3& eye, const Vec3& target, const Vec3& lastGoal, const Vec3& sideways,
                     Candidate* out) {
    const Vec3 base = Tempered(eye - target, sideways);
    int count = 0;
    for (int turn = -kTurnSteps + 1; turn <= kTurnSteps; ++turn) {
        Vec3 turned = base;
        RotateByEuler(turned, 0, static_cast<float>(turn * kTurnStepDegrees), 0);
        for (double back : kDrawBack)
            for (double raise : kRaise) {
                const Vec3 offset = Tempered(turned * back + Vec3(0, static_cast<float>(raise), 0), sideways);
                const Vec3 candidate = AboveFloor(target + offset);
                const double cost = std::abs(turn) * kCostPerTurnStep + (back - 1) * 4 * kCostPerDrawBack +
                                    raise * kCostPerRaise + Length(candidate - lastGoal) * kCostPerUnitMoved;
                out[count++] = Candidate{candidate, cost};
            }
    }
    std::sort(out, out + count, [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    return count;
}

}  // namespace

Vec3 FramingEyeGoal(const Vec3& eye, const Vec3& target, const Vec3& lastGoal, const CameraFighter& f1,
                    const CameraFighter& f2) {
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) return eye;
    const Vec3 up(0, 1, 0);
    const Vec3 sideways(f1.groundPoint.z - f2.groundPoint.z, 0, f2.groundPoint.x - f1.groundPoint.x);
    const bool withinLimits =
        SquaredDistance(Tempered(eye - target, sideways), eye - target) < 1e-6 && eye.y >= kLowestFramingEye;
    // The camera trails its goal: halfway there it must frame the fight too.
    const Vec3 targetOnTheWay = (cameraTarget + target) * 0.5;
    auto framedOnTheWay = [&](const Vec3& goal) {
        return FramingOf((cameraEye + goal) * 0.5, targetOnTheWay, up, f1, f2).Framed();
    };
    if (withinLimits && FramingOf(eye, target, up, f1, f2).FramedWell() && framedOnTheWay(eye) &&
        EyeSeesTheFight(eye, target, f1, f2))
        return eye;
    static Candidate candidates[kCandidateCount];
    static FightFraming framings[kCandidateCount];
    const int count = GatherCandidates(eye, target, lastGoal, sideways, candidates);
    for (int i = 0; i < count; ++i) framings[i] = FramingOf(candidates[i].eye, target, up, f1, f2);
    // The cheapest place that frames the fight well and sees it past the
    // scenery; failing that, one that frames it at all.
    const Vec3* firstWell = nullptr;
    const Vec3* firstFramed = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        int sceneryTries = 0;
        for (int i = 0; i < count && sceneryTries < kSceneryTries; ++i) {
            const bool wanted = pass == 0 ? framings[i].FramedWell() : framings[i].Framed();
            const Vec3& candidate = candidates[i].eye;
            if (!wanted || !framedOnTheWay(candidate)) continue;
            const Vec3*& first = pass == 0 ? firstWell : firstFramed;
            if (first == nullptr) first = &candidate;
            ++sceneryTries;
            if (EyeSeesTheFight(candidate, target, f1, f2)) return candidate;
        }
    }
    if (firstWell != nullptr) return *firstWell;
    return firstFramed != nullptr ? *firstFramed : eye;
}
