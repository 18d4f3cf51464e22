// Fighter shadows, by the shadow detail setting: a soft blob under each
// fighter (LOW), the fighters flattened onto the ground along the light
// (MEDIUM), and stencil shadow volumes that shadow the fighters and the
// ground alike (HIGH). These are the GL brackets and the geometry; the
// fighter drawing decides which runs and draws the fighters inside them.
#pragma once

#include "math/matrix4.h"
#include "math/vec3.h"

struct PartMesh;

constexpr float kShadowAlpha = 0.4f;
extern bool shadowPassActive;  // between the planar brackets: do not switch lighting on

// Projection onto plane (a, b, c, d) along light (x, y, z, w).
Matrix4 PlanarShadowMatrix(const float plane[4], const float light[4]);

// MEDIUM: draw the fighters' geometry once more between these, with their
// usual transforms. With a stencil buffer every shadowed pixel is darkened
// once; without one the flattened fighters come out solid black.
void BeginPlanarShadow(bool stencil);
void EndPlanarShadow(bool stencil);

// LOW: a blob on the ground spanning the fighter's joints (all but the
// last, the weapon tip).
void DrawBlobShadow(const Vec3* jointPositions, int jointCount);

// HIGH: BeginShadowVolumes, the front pass of every mesh of both fighters,
// the back pass of every mesh, EndShadowVolumes. The light is given in the
// mesh's own vertex space; the caller sets the modelview that places it.
// After the frame's ExtractFrustum the sides reach just below the ground;
// without it, 30 % of the light's distance beyond each vertex.
// A part with a shadow stand-in (characters/shadow_proxy.h) casts its
// volumes from the stand-in instead of its own faces.
// The triangles that cast: every group's, or one group's alone, or all but
// one group's (a retractable blade is drawn scaled along its length, so it
// casts apart from its hilt, under the same scale).
struct CastingGroups {
    int only = -1;    // >= 0: this group alone
    int except = -1;  // >= 0: every group but this
};
void BeginShadowVolumes();
void DrawShadowVolumeFront(PartMesh& mesh, const Vec3& light, CastingGroups groups = {});
void DrawShadowVolumeBack(const PartMesh& mesh, const Vec3& light, CastingGroups groups = {});
void EndShadowVolumes();
// The pixels the last EndShadowVolumes's shade spanned (its rectangles'
// area in the window), for measuring.
double LastShadowShadePixels();

// A quad in eye space at z = -0.6, half-width `half`, that covers the view:
// the shade that darkens every pixel the stencil marks.
void DrawShadowCover(float half);
