// Automatic checks of the content: every clip of both skeletons with every
// head, top and bottom, entered and left the way the fight plays them, each
// clip on a freshly built fighter. Looks for exploding hair (springs torn to
// twice their length, or coordinates that are not finite), hair folded
// through itself (lattice cells turned inside out, the fins that stand up
// off the head), inverted normals, limbs through the body in the stance,
// and hair that has not settled a second after the fighter stands still.
// Findings go to standard output and to check_report.txt; any finding makes
// the run fail.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/part_catalogue.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "core/frame_clock.h"
#include "viewer.h"

namespace {

constexpr double kTornStretch = 2.0;    // a spring at twice its rest length tears the part visibly
constexpr double kSettledDrift = 0.01;  // units of movement per quarter second: about a pixel at full size
constexpr double kSettleSeconds = 1.0;  // standing still for this long brings the soft bodies to rest
constexpr double kSettleLimit = 5.0;    // no longer searched
constexpr double kLimbClearance = 0.10;     // arm segment to spine line, in the stance
constexpr double kInvertedShare = 0.02;     // share of corners pointing inwards that is reported

FILE* report = nullptr;
int findings = 0;

void Note(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("%s\n", text);
    if (report) std::fprintf(report, "%s\n", text);
}

void Finding(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ++findings;
    Note("FINDING: %s", text);
}

Vec3 Position(const float* p) { return Vec3(p[0], p[1], p[2]); }

// Largest distance of a soft-body vertex from where its joint alone would
// carry it; infinity when a coordinate is not finite.
double HairSwing(const PartMesh& mesh, const JointPose* poses) {
    double worst = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertices[v].jointIndex < FirstSoftJoint && mesh.vertices[v].jointIndex != JointChestLeft &&
            mesh.vertices[v].jointIndex != JointChestRight)
            continue;
        const int k = mesh.skinJoints[v];
        if (k < 0) continue;
        const Vec3 p = Position(mesh.vertices[v].position);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return INFINITY;
        worst = std::fmax(worst, Length(p - TransformPoint(poses[k].absolute, mesh.restPositions[v])));
    }
    return worst;
}

// The soft bodies that belong to one part: a head's, a bottom's hair, a
// top's hair and chests. A part's bodies move the same whatever the other
// parts are, because they hang from the shared skeleton.
template <typename Visit>
void ForEachBody(CharacterModel& model, PartKind kind, Visit visit) {
    if (kind == PartTop && model.chestLeft) visit(model.chestLeft, "chest left");
    if (kind == PartTop && model.chestRight) visit(model.chestRight, "chest right");
    PartMesh* mesh = kind == PartHead ? model.head : kind == PartTop ? model.top : model.bottom;
    for (int k = 0; k < mesh->softJointCount; ++k)
        if (mesh->softJoints[k].body) visit(mesh->softJoints[k].body, "hair");
}

// Corners whose normal points against the face's winding.
void CheckNormals(const PartMesh& mesh, const char* part) {
    int inverted = 0, corners = 0;
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const Ms3dTriangle& tri = mesh.triangles[t];
        const Vec3 a = Position(mesh.vertices[tri.vertexIndices[0]].position);
        const Vec3 b = Position(mesh.vertices[tri.vertexIndices[1]].position);
        const Vec3 c = Position(mesh.vertices[tri.vertexIndices[2]].position);
        const Vec3 face = Cross(b - a, c - a);
        if (Length(face) < 1e-9) continue;
        for (int k = 0; k < 3; ++k) {
            ++corners;
            if (Dot(face, Position(tri.normals[k])) < 0) ++inverted;
        }
    }
    if (corners && inverted > kInvertedShare * corners)
        Finding("%s: %d of %d corner normals point against their face's winding", part, inverted, corners);
}

double SegmentDistance(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    double best = 1e9;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const Vec3 a = p1 + (q1 - p1) * (i / 8.0), b = p2 + (q2 - p2) * (j / 8.0);
            best = std::fmin(best, Length(a - b));
        }
    return best;
}

Vec3 JointAt(const CharacterModel& model, int j) { return MatrixTranslation(model.poses[j].absolute); }

// Arms against the spine (pelvis to neck), the legs against each other.
void CheckStance(const CharacterModel& model, const char* clip) {
    const int spine[] = {1, 10, 11, 12, 13, 14, 15};
    const int arms[2][3] = {{17, 19, 21}, {18, 20, 22}};
    for (const auto& arm : arms)
        for (int s = 1; s < 3; ++s)  // the lower arm and hand; the shoulder joins the spine
            for (int k = 0; k + 1 < 7; ++k) {
                const double d = SegmentDistance(JointAt(model, arm[s - 1]), JointAt(model, arm[s]),
                                                 JointAt(model, spine[k]), JointAt(model, spine[k + 1]));
                if (d < kLimbClearance)
                    Finding("%s: arm segment %d-%d passes %.3f from the spine (%d-%d)", clip, arm[s - 1], arm[s], d,
                            spine[k], spine[k + 1]);
            }
    const double legs = SegmentDistance(JointAt(model, 4), JointAt(model, 6), JointAt(model, 5), JointAt(model, 7));
    if (legs < kLimbClearance) Finding("%s: the lower legs pass %.3f from each other", clip, legs);
}

// Moves 18..23 (the hits and deaths) blend in; every other move starts on
// its first frame, which the animator keeps at the stance.
bool BlendsIn(int clip) { return clip >= 17 && clip <= 22; }

// Moves after which the fight carries the soft bodies rigidly back to the
// stance, because their root motion went into the fighter's place.
bool SnapsAfter(int clip) {
    const int move = clip + 1;
    return (move >= 2 && move <= 5) || move == 9 || move == 12 || (move >= 17 && move <= 23);
}

void StepFrames(CharacterModel& model, int frames) {
    for (int f = 0; f < frames; ++f) UpdatePose(model);
}

// The pose a clip starts from and returns to: the fight's stance on
// skeleton 0, the clip's first frame held on the preview skeleton.
void SetStance(CharacterModel& model, const ViewerClip& clip, bool blendIn) {
    if (clip.skeleton == 0)
        SetAnimation(model, 16, 17, 650, false, blendIn);
    else
        SetAnimation(model, clip.firstFrame, clip.firstFrame, 0, false, blendIn);
}

// Settled stance: one rigid frame on the stance, then two seconds to hang.
void StandInStance(CharacterModel& model, const ViewerClip& clip) {
    SetStance(model, clip, false);
    model.softBodySnap = true;
    UpdatePose(model);
    model.softBodySnap = false;
    StepFrames(model, 120);
}

// Seconds of standing still until no free lattice point of the part's
// bodies moves more than kSettledDrift over a quarter second; the limit
// when they never do.
double SettleSeconds(CharacterModel& model, PartKind kind, double limit) {
    for (double t = 0; t < limit; t += 0.25) {
        std::vector<Vec3> before;
        ForEachBody(model, kind, [&](const SoftBody* body, const char*) {
            for (int p = 0; p + 1 < body->pointCount; ++p) before.push_back(body->current[p].position);
        });
        StepFrames(model, 15);
        double drift = 0;
        size_t i = 0;
        ForEachBody(model, kind, [&](const SoftBody* body, const char*) {
            for (int p = 0; p + 1 < body->pointCount; ++p, ++i)
                if (!body->current[p].pinned) drift = std::fmax(drift, Length(body->current[p].position - before[i]));
        });
        if (drift <= kSettledDrift) return t;
    }
    return limit;
}

// Worst stretch of any spring of any body: length over rest length.
double WorstStretch(CharacterModel& model, PartKind kind) {
    double worst = 0;
    ForEachBody(model, kind, [&](const SoftBody* body, const char*) {
        for (int s = 0; s < body->springCount; ++s) {
            const Spring& spring = body->springs[s];
            if (spring.restLength <= 0) continue;
            const double length = Length(body->current[spring.a].position - body->current[spring.b].position);
            worst = std::isfinite(length) ? std::fmax(worst, length / spring.restLength) : INFINITY;
        }
    });
    return worst;
}

// Lattice cells turned inside out: the corner's three edges span a volume
// of the opposite sign to the one they spanned at rest. A lattice folded
// through its pinned layer keeps every spring at its rest length, so only
// this shows hair standing up off the head.
int InsideOutCells(const SoftBody& body) {
    int count = 0;
    for (int k = 0; k + 1 < body.nz; ++k)
        for (int j = 0; j + 1 < body.ny; ++j)
            for (int i = 0; i + 1 < body.nx; ++i) {
                const int o = LatticeIndex(body, i, j, k), x = LatticeIndex(body, i + 1, j, k),
                          y = LatticeIndex(body, i, j + 1, k), z = LatticeIndex(body, i, j, k + 1);
                auto volume = [&](auto at) { return Dot(Cross(at(x) - at(o), at(y) - at(o)), at(z) - at(o)); };
                const double now = volume([&](int p) { return body.current[p].position; });
                const double rest = volume([&](int p) { return body.current[p].rest; });
                if (now * rest <= 0) ++count;
            }
    return count;
}

int InsideOutCells(CharacterModel& model, PartKind kind) {
    int count = 0;
    ForEachBody(model, kind, [&](const SoftBody* body, const char*) { count += InsideOutCells(*body); });
    return count;
}

void CheckClip(CharacterModel& model, PartKind kind, int c, const char* part) {
    const ViewerClip& clip = kViewerClips[c];
    StandInStance(model, clip);
    model.blendRate = BlendsIn(c) ? 6.0f : 4.0f;
    SetAnimation(model, clip.firstFrame, clip.lastFrame, clip.rate, false, BlendsIn(c));
    scaledDelta = 1.0 / 60;
    double swing = 0, stretch = 0;
    int insideOut = 0;
    const double length = ClipSeconds(clip) + (BlendsIn(c) ? 1.0 / 6 : 0);
    PartMesh* mesh = kind == PartHead ? model.head : kind == PartTop ? model.top : model.bottom;
    for (double t = 0; t <= length; t += scaledDelta) {
        UpdatePose(model);
        swing = std::fmax(swing, HairSwing(*mesh, model.poses));
        stretch = std::fmax(stretch, WorstStretch(model, kind));
        insideOut = std::max(insideOut, InsideOutCells(model, kind));
    }
    if (insideOut) Finding("%s, clip %s: %d lattice cells of the soft bodies turn inside out", part, clip.name, insideOut);
    if (!std::isfinite(swing) || !(stretch <= kTornStretch))
        Finding("%s, clip %s: a soft body stretches to %.2f times its rest length (vertices up to %.2f units from "
                "their joint)",
                part, clip.name, stretch, swing);
    // Back to the stance the way the fight returns, then stand still.
    SetStance(model, clip, true);
    model.softBodySnap = SnapsAfter(c);
    while (model.blending) UpdatePose(model);
    model.softBodySnap = false;
    const double settle = SettleSeconds(model, kind, kSettleLimit);
    if (settle > kSettleSeconds)
        Finding("%s, after clip %s: the soft bodies settle only %s%.2f s after standing still", part, clip.name,
                settle >= kSettleLimit ? "after more than " : "", settle);
    if (const int folded = InsideOutCells(model, kind))
        Finding("%s, after clip %s: %d lattice cells stay inside out standing still", part, clip.name, folded);
}

}  // namespace

int RunChecks(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    report = std::fopen((folder + "/check_report.txt").c_str(), "w");
    int parts = 0;
    for (int kind = PartHead; kind <= PartBottom; ++kind)
        for (int choice = 0; choice < CountChoices(PartKind(kind), 0); ++choice) {
            const CharacterSpec spec = ChoiceSpec(PartKind(kind), 0, choice);
            const int32_t texture = kind == PartHead ? spec.headTexture : kind == PartTop ? spec.topTexture : spec.bottomTexture;
            if (texture != 0) continue;  // shapes only
            const int32_t pack = kind == PartHead ? spec.headPack : kind == PartTop ? spec.topPack : spec.bottomPack;
            const int32_t shape = kind == PartHead ? spec.headModel : kind == PartTop ? spec.topModel : spec.bottomModel;
            for (int skeleton = 0; skeleton < kSkeletonCount; ++skeleton) {
                CharacterModel model;
                if (!BuildViewerCharacter(model, spec, skeleton, true)) {
                    FreeCharacter(model);
                    if (report) std::fclose(report);
                    report = nullptr;
                    return 1;
                }
                char name[96];
                std::snprintf(name, sizeof name, "skeleton %d %s pack %d model %d", skeleton,
                              PartKindName(PartKind(kind)), pack, shape);
                if (skeleton == 0) {
                    CheckNormals(kind == PartHead ? *model.head : kind == PartTop ? *model.top : *model.bottom, name);
                    if (parts == 0) {  // the stance is the skeleton's, whatever the parts
                        PlayClipFor(model, kViewerClips[0], 0.5);
                        CheckStance(model, "stance");
                    }
                }
                // Every clip starts from a freshly built fighter, so that each
                // finding belongs to the clip that causes it.
                for (int c = 0; c < kViewerClipCount; ++c) {
                    if (kViewerClips[c].skeleton != skeleton) continue;
                    FreeCharacter(model);
                    model = CharacterModel();
                    if (!BuildViewerCharacter(model, spec, skeleton, true)) {
                        Finding("%s: the fighter cannot be built again for clip %s", name, kViewerClips[c].name);
                        break;
                    }
                    CheckClip(model, PartKind(kind), c, name);
                }
                FreeCharacter(model);
            }
            ++parts;
        }
    Note("checked %d heads, tops and bottoms with every clip of both skeletons: %d findings", parts, findings);
    if (report) std::fclose(report);
    report = nullptr;
    return findings == 0 ? 0 : 1;
}
