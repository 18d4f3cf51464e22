// Automatic checks of the content: every clip of both skeletons with every
// head, top and bottom. Looks for exploding hair (deformed vertices far
// from where their joint would carry them, or not finite), inverted
// normals, limbs through the body in the stance, and hair that has not
// settled a second after the fighter stands still. Findings go to standard
// output and to check_report.txt.
#include <sys/stat.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "assets/part_catalogue.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "shell/base/frame_clock.h"
#include "viewer.h"

namespace {

constexpr double kExplodedDistance = 0.75;  // units a hair vertex may swing from its rigid place
constexpr double kSettledSpeed = 0.05;      // units per second after a second of standing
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

double FastestFreePoint(const SoftBody* body) {
    double fastest = 0;
    for (int p = 0; body && p + 1 < body->pointCount; ++p)
        if (!body->current[p].pinned) fastest = std::fmax(fastest, Length(body->current[p].velocity));
    return fastest;
}

template <typename Visit>
void ForEachBody(CharacterModel& model, Visit visit) {
    if (model.chestLeft) visit(model.chestLeft, "chest left");
    if (model.chestRight) visit(model.chestRight, "chest right");
    for (PartMesh* mesh : {model.head, model.top, model.bottom})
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

void CheckClip(CharacterModel& model, const ViewerClip& clip, const char* combination) {
    SetAnimation(model, clip.firstFrame, clip.lastFrame, clip.rate, false, false);
    scaledDelta = 1.0 / 60;
    double swing = 0;
    const double length = ClipSeconds(clip);
    for (double t = 0; t <= length; t += scaledDelta) {
        UpdatePose(model);
        for (PartMesh* mesh : {model.head, model.top, model.bottom}) swing = std::fmax(swing, HairSwing(*mesh, model.poses));
    }
    if (!(swing <= kExplodedDistance))
        Finding("%s, clip %s: a soft vertex swings %.2f units from its joint", combination, clip.name, swing);
    // Stand still for a second; the soft bodies should be at rest by then.
    SetAnimation(model, 1, 1, 0, false, false);
    for (int f = 0; f < 60; ++f) UpdatePose(model);
    ForEachBody(model, [&](const SoftBody* body, const char* what) {
        const double speed = FastestFreePoint(body);
        if (!(speed <= kSettledSpeed))
            Finding("%s, after clip %s: %s (joint %d) still moves at %.3f units/s a second later", combination,
                    clip.name, what, body->joint, speed);
    });
}

}  // namespace

int RunChecks(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    report = std::fopen((folder + "/check_report.txt").c_str(), "w");
    std::set<std::tuple<int, int, int>> normalsChecked;
    int combinations = 0;
    const int heads = CountChoices(PartHead, 0), tops = CountChoices(PartTop, 0), bottoms = CountChoices(PartBottom, 0);
    for (int h = 0; h < heads; ++h)
        for (int t = 0; t < tops; ++t)
            for (int b = 0; b < bottoms; ++b) {
                CharacterSpec spec = ChoiceSpec(PartHead, 0, h);
                const CharacterSpec top = ChoiceSpec(PartTop, 0, t), bottom = ChoiceSpec(PartBottom, 0, b);
                spec.topPack = top.topPack, spec.topModel = top.topModel, spec.topTexture = top.topTexture;
                spec.bottomPack = bottom.bottomPack, spec.bottomModel = bottom.bottomModel;
                spec.bottomTexture = bottom.bottomTexture;
                if (spec.headTexture != 0 || spec.topTexture != 0 || spec.bottomTexture != 0) continue;  // shapes only
                for (int skeleton = 0; skeleton < kSkeletonCount; ++skeleton) {
                    CharacterModel model;
                    if (!BuildViewerCharacter(model, spec, skeleton, true)) {
                        FreeCharacter(model);
                        return 1;
                    }
                    char name[96];
                    std::snprintf(name, sizeof name, "skeleton %d head %d.%d top %d.%d bottom %d.%d", skeleton,
                                  spec.headPack, spec.headModel, spec.topPack, spec.topModel, spec.bottomPack,
                                  spec.bottomModel);
                    const std::tuple<int, int, int> parts[3] = {{0, spec.headPack, spec.headModel},
                                                                {1, spec.topPack, spec.topModel},
                                                                {2, spec.bottomPack, spec.bottomModel}};
                    const PartMesh* meshes[3] = {model.head, model.top, model.bottom};
                    for (int p = 0; p < 3; ++p)
                        if (normalsChecked.insert(parts[p]).second) {
                            char part[64];
                            std::snprintf(part, sizeof part, "%s pack %d model %d", PartKindName(PartKind(p)),
                                          std::get<1>(parts[p]), std::get<2>(parts[p]));
                            CheckNormals(*meshes[p], part);
                        }
                    if (skeleton == 0) {
                        PlayClipFor(model, kViewerClips[0], 0.5);
                        CheckStance(model, "stance");
                    }
                    for (int c = 0; c < kViewerClipCount; ++c)
                        if (kViewerClips[c].skeleton == skeleton) CheckClip(model, kViewerClips[c], name);
                    FreeCharacter(model);
                }
                ++combinations;
            }
    Note("checked %d part combinations on both skeletons: %d findings", combinations, findings);
    if (report) std::fclose(report);
    report = nullptr;
    return 0;
}
