// HIGH shadows: stencil shadow volumes by the depth-pass count. Only the
// silhouette edges of each mesh (a lit triangle beside an unlit one) are
// extruded away from the light; the volumes have no caps.
//
// llvmpipe pays for every pixel a volume covers, so two things keep the
// fill down: each side reaches just below the ground (y = 0 of the world,
// known from the view the frame's frustum was taken from) instead of far
// under it, and the final shade covers only the window rectangles the
// volumes' own corners span: one per caster, joined where that costs no
// more pixels than two. The shade clears the count of each pixel it
// darkens, so rectangles that overlap still darken a pixel once.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "characters/part_mesh.h"
#include "characters/shadow_faces.h"
#include "characters/shadow_proxy.h"
#include "world/camera.h"
#include "world/screen_box.h"
#include "world/shadows.h"

namespace {

constexpr float kExtrusion = 0.3f;      // of the light's distance beyond each vertex
constexpr float kLongestExtrusion = 4;  // to the ground: a light low over it

constexpr float kFloorDepth = 0.05f;  // the volumes end this far below the ground

// The shade's quad, 0.6 in front of the eye: wide enough for any window's
// shape, since the scissor, not the quad, bounds what it fills.
constexpr float kCoverHalfWidth = 20;

bool hasFloor = false;
ShadowPlane floorPlane;  // the ground, in the space of the mesh being drawn
double groundInEye[4];   // the ground, in eye space, for this frame

// The plane y = -depth of the world in eye space: the plane row times the
// inverse of the (rigid) view matrix.
void FindGroundInEye() {
    const double* v = frameViewMatrix;  // column-major: v[4 * column + row]
    // Inverse of [R t]: [Rᵀ  -Rᵀt]; row 1 of it is column 1 of R.
    const double r0 = v[4], r1 = v[5], r2 = v[6];
    const double t = -(r0 * v[12] + r1 * v[13] + r2 * v[14]);
    groundInEye[0] = r0;
    groundInEye[1] = r1;
    groundInEye[2] = r2;
    groundInEye[3] = t + kFloorDepth;
}

// The ground in the space of the current modelview: the eye plane times it.
void FindFloorForMesh() {
    hasFloor = frameViewKnown;
    if (!hasFloor) return;
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    double p[4];
    for (int j = 0; j < 4; ++j)
        p[j] = groundInEye[0] * m[4 * j + 0] + groundInEye[1] * m[4 * j + 1] + groundInEye[2] * m[4 * j + 2] +
               groundInEye[3] * m[4 * j + 3];
    floorPlane.a = static_cast<float>(p[0]);
    floorPlane.b = static_cast<float>(p[1]);
    floorPlane.c = static_cast<float>(p[2]);
    floorPlane.d = static_cast<float>(p[3]);
}

// What the volumes of this frame covered, a rectangle per caster; when
// they are more than this, the last takes in the rest.
constexpr int kMostShadeBoxes = 16;
ScreenBox shadeBoxes[kMostShadeBoxes];
int shadeBoxCount = 0;
double shadePixels = 0;

ScreenBox& NextShadeBox() {
    if (shadeBoxCount < kMostShadeBoxes) shadeBoxes[shadeBoxCount++] = ScreenBox();
    return shadeBoxes[shadeBoxCount - 1];
}

// Joins two rectangles wherever one rectangle round both costs no more
// pixels than the two apart, until no such pair is left.
void JoinOverlappingShadeBoxes(const int viewport[4]) {
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < shadeBoxCount && !joined; ++i)
            for (int j = i + 1; j < shadeBoxCount && !joined; ++j) {
                const ScreenBox both = JoinScreenBoxes(shadeBoxes[i], shadeBoxes[j]);
                if (ScreenBoxArea(both, viewport) >
                    ScreenBoxArea(shadeBoxes[i], viewport) + ScreenBoxArea(shadeBoxes[j], viewport))
                    continue;
                shadeBoxes[i] = both;
                shadeBoxes[j] = shadeBoxes[--shadeBoxCount];
                joined = true;
            }
    }
}

float Extrusion(const Vec3& v, const Vec3& light) {
    if (!hasFloor) return kExtrusion;
    const ShadowPlane& p = floorPlane;
    const double above = p.a * v.x + p.b * v.y + p.c * v.z + p.d;
    const double towardsLight = p.a * (light.x - v.x) + p.b * (light.y - v.y) + p.c * (light.z - v.z);
    if (above <= 0) return 0;  // already under the floor
    if (towardsLight <= 0) return kExtrusion;  // a light below the vertex: as written
    return static_cast<float>(std::min(above / towardsLight, double(kLongestExtrusion)));
}

Vec3 Position(const PartMesh& mesh, int vertex) {
    const float* p = mesh.vertices[vertex].position;
    return Vec3(p[0], p[1], p[2]);
}

bool Casts(const PartMesh& mesh, int triangle, CastingGroups groups) {
    const int group = mesh.triangles[triangle].groupIndex;
    return (groups.only < 0 || group == groups.only) && group != groups.except;
}

// An open edge (no triangle across it, or none that casts) counts as
// silhouette, which keeps the volume closed over meshes with holes.
bool IsSilhouetteEdge(const PartMesh& mesh, const ShadowTriangle& face, int edge, CastingGroups groups) {
    const int n = face.neighbours[edge];
    return n < 0 || n >= mesh.triangleCount || !Casts(mesh, n, groups) || mesh.shadowFaces[n].lit == 0;
}

// Adds the window rectangle of what it drew to `covered`, when given.
void DrawSilhouetteSides(const PartMesh& mesh, const Vec3& light, CastingGroups groups, ScreenBox* covered) {
    const ScreenProjection toWindow = covered != nullptr ? CurrentScreenProjection() : ScreenProjection();
    auto emit = [&](const Vec3& p) {
        if (covered != nullptr) AddPointToScreenBox(*covered, toWindow, p);
        glVertex3f(p.x, p.y, p.z);
    };
    glBegin(GL_QUADS);
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const ShadowTriangle& face = mesh.shadowFaces[t];
        if (face.lit == 0 || !Casts(mesh, t, groups)) continue;
        const uint16_t* v = mesh.triangles[t].vertexIndices;
        for (int k = 0; k < 3; ++k) {
            if (!IsSilhouetteEdge(mesh, face, k, groups)) continue;
            const Vec3 a = Position(mesh, v[k]);
            const Vec3 b = Position(mesh, v[(k + 1) % 3]);
            const Vec3 a2 = a + (a - light) * Extrusion(a, light);
            const Vec3 b2 = b + (b - light) * Extrusion(b, light);
            // The strip a, a', b, b' as one quad: a, a', b', b.
            emit(a);
            emit(a2);
            emit(b2);
            emit(b);
        }
    }
    glEnd();
}

// A part with a shadow stand-in casts its volumes from that.
PartMesh& Caster(PartMesh& part) { return part.shadowProxy != nullptr ? *part.shadowProxy : part; }
const PartMesh& Caster(const PartMesh& part) { return part.shadowProxy != nullptr ? *part.shadowProxy : part; }

}  // namespace

void BeginShadowVolumes() {
    shadeBoxCount = 0;
    if (frameViewKnown) FindGroundInEye();
    // Only the stencil counts: nothing to texture or shade per pixel.
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
}

void DrawShadowVolumeFront(PartMesh& part, const Vec3& light, CastingGroups groups) {
    // The stand-in is brought to the part as it is now, so that a part
    // moved after its pose update (a head as it is cut off) casts from
    // where it is drawn.
    if (part.shadowProxy != nullptr) {
        FollowPart(*part.shadowProxy, part);
        UpdateShadowPlanes(*part.shadowProxy);
    }
    PartMesh& mesh = Caster(part);
    if (mesh.shadowFaces == nullptr) return;
    // Only the casting triangles are marked: the rest may belong to
    // another call's light, for its back pass.
    for (int t = 0; t < mesh.triangleCount; ++t) {
        if (!Casts(mesh, t, groups)) continue;
        ShadowTriangle& face = mesh.shadowFaces[t];
        const ShadowPlane& p = face.plane;
        face.lit = p.a * light.x + p.b * light.y + p.c * light.z + p.d > 0 ? 1 : 0;
    }
    FindFloorForMesh();
    glFrontFace(GL_CCW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawSilhouetteSides(mesh, light, groups, &NextShadeBox());
}

void DrawShadowVolumeBack(const PartMesh& part, const Vec3& light, CastingGroups groups) {
    const PartMesh& mesh = Caster(part);
    if (mesh.shadowFaces == nullptr) return;
    FindFloorForMesh();
    glFrontFace(GL_CW);  // the other side of the same quads
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    DrawSilhouetteSides(mesh, light, groups, nullptr);
}

void EndShadowVolumes() {
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0, 0, 0, kShadowAlpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);  // darkened once, however many rectangles hold it
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    JoinOverlappingShadeBoxes(viewport);
    shadePixels = 0;
    for (int i = 0; i < shadeBoxCount; ++i) {
        const double area = ScreenBoxArea(shadeBoxes[i], viewport);
        if (area <= 0) continue;
        shadePixels += area;
        if (BeginScreenBoxScissor(shadeBoxes[i])) DrawShadowCover(kCoverHalfWidth);
        EndScreenBoxScissor();
    }
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
}

double LastShadowShadePixels() { return shadePixels; }
