// Keeping the fight camera's eye where it can see the fighters: inside the
// fighting area, above the floor, and with no piece of the arena between it
// and what it looks at or pressed against its lens. The shots still choose
// their eye goal as before; only a goal that would show a trunk, a wall or
// the underside of a hill is moved in towards the target, and the eased
// step carries the camera there smoothly.
#include <algorithm>
#include <cmath>
#include <new>

#include "world/camera.h"
#include "world/scenery.h"
#include "world/world.h"

namespace {

constexpr float kLowestSaneEye = 1.0f;      // above the floor the fighters stand on
constexpr float kArenaEyeMargin = 1.0f;     // kept from the arena's edge
constexpr double kLensClearance = 0.75;     // more than the near plane (0.5)
constexpr double kPullStep = 0.5;           // units moved per try towards the target
constexpr double kClosestToTarget = 2.5;    // never nearer than this to the target
constexpr double kFramingDistance = 6.0;    // near enough still shows both fighters
constexpr int kAsideStepDegrees = 15;
constexpr double kParallel = 1e-9;
constexpr float kFeetHeight = 0.4f;         // the second sight line: the fighters' feet

Vec3 VertexAt(const Ms3dModel& model, uint16_t index) {
    if (index >= model.vertexCount) return Vec3();
    const float* p = model.vertices[index].position;
    return Vec3(p[0], p[1], p[2]);
}

// Where along from→to (0 at from, 1 at to) the segment crosses a triangle,
// either face; -1 when it does not.
double SegmentHitsTriangle(const Vec3& from, const Vec3& to, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 direction = to - from;
    const Vec3 edge1 = b - a;
    const Vec3 edge2 = c - a;
    const Vec3 p = Cross(direction, edge2);
    const double det = Dot(edge1, p);
    if (std::fabs(det) < kParallel) return -1;
    const Vec3 s = from - a;
    const double u = Dot(s, p) / det;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = Cross(s, edge1);
    const double v = Dot(direction, q) / det;
    if (v < 0 || u + v > 1) return -1;
    const double t = Dot(edge2, q) / det;
    return (t >= 0 && t <= 1) ? t : -1;
}

bool SegmentNearSphere(const Vec3& from, const Vec3& to, const GroupBounds& bounds) {
    const Vec3 d = to - from;
    const double lengthSquared = SquaredLength(d);
    double t = lengthSquared > 0 ? Dot(bounds.centre - from, d) / lengthSquared : 0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    const double r = bounds.radius + 0.01;
    return SquaredDistance(from + d * t, bounds.centre) <= r * r;
}

// The arena's triangles with their boxes, made once per visit: the sight
// lines test a box before the triangle, so the ground and the far scenery
// cost a few comparisons each. A moving triangle's box is the one it had
// at the start, grown by as far as swaying parts move; the triangle itself
// is then tested where it stands now.
constexpr float kSwayReach = 1.5f;

struct CachedTriangle {
    float lo[3], hi[3];
    Vec3 a, b, c;        // still triangles: the corners
    uint16_t index = 0;  // moving triangles: the model's triangle
    bool moves = false;
};
CachedTriangle* cachedTriangles = nullptr;
int cachedCount = 0;
const ArenaScene* cachedScene = nullptr;
// Runs of neighbouring triangles (the model keeps a group's triangles
// together) under one box, so a sight line skips most of the arena a run
// at a time.
constexpr int kRunLength = 32;
struct TriangleRun {
    float lo[3], hi[3];
};
TriangleRun* cachedRuns = nullptr;

bool BoxesOverlap(const float lo[3], const float hi[3], const float segmentLo[3], const float segmentHi[3]) {
    for (int axis = 0; axis < 3; ++axis)
        if (hi[axis] < segmentLo[axis] || lo[axis] > segmentHi[axis]) return false;
    return true;
}

double GroupHit(const Ms3dModel& model, const Ms3dGroup& group, const Vec3& from, const Vec3& to) {
    double last = -1;
    for (int i = 0; i < group.triangleCount; ++i) {
        const uint16_t index = group.triangleIndices[i];
        if (index >= model.triangleCount) continue;
        const uint16_t* corner = model.triangles[index].vertexIndices;
        const double t = SegmentHitsTriangle(from, to, VertexAt(model, corner[0]), VertexAt(model, corner[1]),
                                             VertexAt(model, corner[2]));
        if (t > last) last = t;
    }
    return last;
}

// The farthest crossing from `from` of the segment with the scene's
// triangles, as a fraction of the segment; -1 when nothing is in the way.
double LastSceneryHit(const ArenaScene& scene, const Vec3& from, const Vec3& to) {
    const Ms3dModel& model = *scene.model;
    double last = -1;
    if (cachedScene != &scene) {  // not readied: every group as it stands
        for (int g = 0; g < model.groupCount; ++g) {
            const bool still = IsStaticGroup(model, g);
            if (still && scene.groupBounds != nullptr && !SegmentNearSphere(from, to, scene.groupBounds[g])) continue;
            last = std::fmax(last, GroupHit(model, model.groups[g], from, to));
        }
        return last;
    }
    const float segmentLo[3] = {std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fmin(from.z, to.z)};
    const float segmentHi[3] = {std::fmax(from.x, to.x), std::fmax(from.y, to.y), std::fmax(from.z, to.z)};
    for (int i = 0; i < cachedCount; ++i) {
        if (i % kRunLength == 0 && !BoxesOverlap(cachedRuns[i / kRunLength].lo, cachedRuns[i / kRunLength].hi,
                                                 segmentLo, segmentHi)) {
            i += kRunLength - 1;
            continue;
        }
        const CachedTriangle& t = cachedTriangles[i];
        if (!BoxesOverlap(t.lo, t.hi, segmentLo, segmentHi)) continue;
        if (!t.moves) {
            last = std::fmax(last, SegmentHitsTriangle(from, to, t.a, t.b, t.c));
            continue;
        }
        const uint16_t* corner = model.triangles[t.index].vertexIndices;
        last = std::fmax(last, SegmentHitsTriangle(from, to, VertexAt(model, corner[0]), VertexAt(model, corner[1]),
                                                   VertexAt(model, corner[2])));
    }
    return last;
}

bool HasScenery() {
    return currentScene != nullptr && currentScene->model != nullptr && currentScene->model->groups != nullptr;
}

// Nothing of the arena within the lens clearance along the six axes.
bool LensIsClear(const ArenaScene& scene, const Vec3& eye) {
    const Vec3 probes[] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                           Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
    for (const Vec3& probe : probes)
        if (LastSceneryHit(scene, eye, eye + probe * kLensClearance) >= 0) return false;
    return true;
}

// The horizontal place of `eye` pulled in towards the target until it is
// inside the arena with a margin to spare.
Vec3 InsideFightingArea(const Vec3& eye, const Vec3& target) {
    auto inside = [](float x, float z) {
        const double length = std::hypot(x, z);
        const double grow = length > 0 ? (length + kArenaEyeMargin) / length : 1;
        return IsInsideArena(static_cast<float>(x * grow), 0, static_cast<float>(z * grow));
    };
    if (inside(eye.x, eye.z)) return eye;
    if (!inside(target.x, target.z)) return eye;  // the fight itself is at the edge: leave the shot be
    double in = 0, out = 1;  // fractions of the way from the target to the eye
    for (int i = 0; i < 24; ++i) {
        const double mid = (in + out) / 2;
        const double x = target.x + (eye.x - target.x) * mid;
        const double z = target.z + (eye.z - target.z) * mid;
        (inside(static_cast<float>(x), static_cast<float>(z)) ? in : out) = mid;
    }
    return Vec3(static_cast<float>(target.x + (eye.x - target.x) * in), eye.y,
                static_cast<float>(target.z + (eye.z - target.z) * in));
}

// What the eye must see: the target, and each fighter's neck and feet (a
// mound or a railing that hides the feet hides the fight).
struct Sight {
    Vec3 target;
    Vec3 points[4];
};

Sight SightOf(const Vec3& target, const CameraFighter& f1, const CameraFighter& f2) {
    const Vec3 feet(0, kFeetHeight, 0);
    return Sight{target, {f1.neck, f1.groundPoint + feet, f2.neck, f2.groundPoint + feet}};
}

bool SeesTheFight(const ArenaScene& scene, const Vec3& eye, const Sight& sight) {
    if (LastSceneryHit(scene, eye, sight.target) >= 0) return false;
    for (const Vec3& point : sight.points)
        if (LastSceneryHit(scene, eye, point) >= 0) return false;
    return true;
}

bool ViewIsOpen(const ArenaScene& scene, const Vec3& eye, const Sight& sight) {
    return SeesTheFight(scene, eye, sight) && LensIsClear(scene, eye);
}

// Moves the eye along its line of sight towards the target, no nearer than
// `nearest`, until the view is open. False when no such place is found.
bool PullIn(const ArenaScene& scene, const Vec3& eye, const Sight& sight, double nearest, Vec3& out) {
    const Vec3& target = sight.target;
    const double distance = Length(target - eye);
    if (distance <= nearest) return false;
    const Vec3 towardsTarget = (target - eye) * (1.0 / distance);
    const double farthest = distance - nearest;
    double travelled = 0;
    const double hit = LastSceneryHit(scene, eye, target);
    if (hit >= 0) travelled = hit * distance + kLensClearance;
    for (; travelled <= farthest; travelled += kPullStep) {
        const Vec3 candidate = eye + towardsTarget * travelled;
        if (ViewIsOpen(scene, candidate, sight)) {
            out = candidate;
            return true;
        }
    }
    return false;
}

// The eye turned about the target, a step at a time to either side, at
// the same distance and height, until it sees past what is in the way.
bool StepAside(const ArenaScene& scene, const Vec3& eye, const Sight& sight, Vec3& out) {
    const Vec3& target = sight.target;
    for (int step = 1; step * kAsideStepDegrees <= 180; ++step) {
        for (int side = -1; side <= 1; side += 2) {
            Vec3 offset = eye - target;
            RotateByEuler(offset, 0, static_cast<float>(side * step * kAsideStepDegrees), 0);
            const Vec3 candidate = InsideFightingArea(target + offset, target);
            if (ViewIsOpen(scene, candidate, sight)) {
                out = candidate;
                return true;
            }
        }
    }
    return false;
}

// The nearest open place to the drawn eye: along the line of sight while
// the shot still frames both fighters, else beside it at the same
// distance, else as near the target as a shot may come.
Vec3 OutOfTheScenery(const ArenaScene& scene, const Vec3& eye, const Sight& sight) {
    if (ViewIsOpen(scene, eye, sight)) return eye;
    const double distance = Length(sight.target - eye);
    Vec3 open;
    if (PullIn(scene, eye, sight, std::fmin(kFramingDistance, distance), open)) return open;
    if (StepAside(scene, eye, sight, open)) return open;
    if (PullIn(scene, eye, sight, kClosestToTarget, open)) return open;
    return eye;
}

}  // namespace

Vec3 ClearEyeGoal(const Vec3& eye, const Vec3& target, const CameraFighter& f1, const CameraFighter& f2) {
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) return eye;
    if (!HasScenery()) return eye;
    const Sight sight = SightOf(target, f1, f2);
    if (ViewIsOpen(*currentScene, eye, sight)) return eye;  // nothing in the way: the shot stands
    // Blocked: the search starts inside the fighting area and above the
    // floor, where the arena's walls and hills are least in the way.
    Vec3 goal = InsideFightingArea(eye, target);
    if (goal.y < kLowestSaneEye) goal.y = kLowestSaneEye;
    return OutOfTheScenery(*currentScene, goal, sight);
}

bool EyeSeesTheFight(const Vec3& eye, const Vec3& target, const CameraFighter& f1, const CameraFighter& f2) {
    return !HasScenery() || ViewIsOpen(*currentScene, eye, SightOf(target, f1, f2));
}

void PrepareCameraObstacles(const ArenaScene& scene) {
    FreeCameraObstacles();
    if (scene.model == nullptr || scene.model->groups == nullptr) return;
    const Ms3dModel& model = *scene.model;
    int count = 0;
    for (int g = 0; g < model.groupCount; ++g) count += model.groups[g].triangleCount;
    cachedTriangles = new (std::nothrow) CachedTriangle[count > 0 ? count : 1];
    if (cachedTriangles == nullptr) return;  // the sight lines read the model itself
    for (int g = 0; g < model.groupCount; ++g) {
        const Ms3dGroup& group = model.groups[g];
        const bool moves = !IsStaticGroup(model, g);
        const float grow = moves ? kSwayReach : 0;
        for (int i = 0; i < group.triangleCount; ++i) {
            const uint16_t index = group.triangleIndices[i];
            if (index >= model.triangleCount) continue;
            const uint16_t* corner = model.triangles[index].vertexIndices;
            CachedTriangle& t = cachedTriangles[cachedCount++];
            t.a = VertexAt(model, corner[0]);
            t.b = VertexAt(model, corner[1]);
            t.c = VertexAt(model, corner[2]);
            t.index = index;
            t.moves = moves;
            const float xs[3] = {t.a.x, t.b.x, t.c.x}, ys[3] = {t.a.y, t.b.y, t.c.y}, zs[3] = {t.a.z, t.b.z, t.c.z};
            const float* axes[3] = {xs, ys, zs};
            for (int axis = 0; axis < 3; ++axis) {
                const float* v = axes[axis];
                t.lo[axis] = std::fmin(v[0], std::fmin(v[1], v[2])) - grow;
                t.hi[axis] = std::fmax(v[0], std::fmax(v[1], v[2])) + grow;
            }
        }
    }
    const int runs = (cachedCount + kRunLength - 1) / kRunLength;
    cachedRuns = new (std::nothrow) TriangleRun[runs > 0 ? runs : 1];
    if (cachedRuns == nullptr) {
        FreeCameraObstacles();
        return;
    }
    for (int r = 0; r < runs; ++r) {
        TriangleRun& run = cachedRuns[r];
        const int first = r * kRunLength;
        const int last = std::min(cachedCount, first + kRunLength);
        for (int axis = 0; axis < 3; ++axis) {
            run.lo[axis] = cachedTriangles[first].lo[axis];
            run.hi[axis] = cachedTriangles[first].hi[axis];
            for (int i = first + 1; i < last; ++i) {
                run.lo[axis] = std::fmin(run.lo[axis], cachedTriangles[i].lo[axis]);
                run.hi[axis] = std::fmax(run.hi[axis], cachedTriangles[i].hi[axis]);
            }
        }
    }
    cachedScene = &scene;
}

void FreeCameraObstacles() {
    delete[] cachedRuns;
    cachedRuns = nullptr;
    delete[] cachedTriangles;
    cachedTriangles = nullptr;
    cachedCount = 0;
    cachedScene = nullptr;
}
