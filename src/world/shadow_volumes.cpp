// HIGH shadows: stencil shadow volumes by the depth-pass count. Only the
// silhouette edges of each mesh (a lit triangle beside an unlit one) are
// extruded away from the light; the volumes have no caps.
#include <GL/gl.h>

#include "characters/part_mesh.h"
#include "characters/shadow_faces.h"
#include "world/shadows.h"

namespace {

constexpr float kExtrusion = 0.3f;  // of the light's distance beyond each vertex

Vec3 Position(const PartMesh& mesh, int vertex) {
    const float* p = mesh.vertices[vertex].position;
    return Vec3(p[0], p[1], p[2]);
}

// An open edge (no triangle across it) counts as silhouette, which keeps
// the volume closed over meshes with holes.
bool IsSilhouetteEdge(const PartMesh& mesh, const ShadowTriangle& face, int edge) {
    const int n = face.neighbours[edge];
    return n < 0 || n >= mesh.triangleCount || mesh.shadowFaces[n].lit == 0;
}

void DrawSilhouetteSides(const PartMesh& mesh, const Vec3& light) {
    glBegin(GL_QUADS);
    for (int t = 0; t < mesh.triangleCount; ++t) {
        const ShadowTriangle& face = mesh.shadowFaces[t];
        if (face.lit == 0) continue;
        const uint16_t* v = mesh.triangles[t].vertexIndices;
        for (int k = 0; k < 3; ++k) {
            if (!IsSilhouetteEdge(mesh, face, k)) continue;
            const Vec3 a = Position(mesh, v[k]);
            const Vec3 b = Position(mesh, v[(k + 1) % 3]);
            const Vec3 a2 = a + (a - light) * kExtrusion;
            const Vec3 b2 = b + (b - light) * kExtrusion;
            // The strip a, a', b, b' as one quad: a, a', b', b.
            glVertex3f(a.x, a.y, a.z);
            glVertex3f(a2.x, a2.y, a2.z);
            glVertex3f(b2.x, b2.y, b2.z);
            glVertex3f(b.x, b.y, b.z);
        }
    }
    glEnd();
}

}  // namespace

void BeginShadowVolumes() {
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
}

void DrawShadowVolumeFront(PartMesh& mesh, const Vec3& light) {
    if (mesh.shadowFaces == nullptr) return;
    for (int t = 0; t < mesh.triangleCount; ++t) {
        ShadowTriangle& face = mesh.shadowFaces[t];
        const ShadowPlane& p = face.plane;
        face.lit = p.a * light.x + p.b * light.y + p.c * light.z + p.d > 0 ? 1 : 0;
    }
    glFrontFace(GL_CCW);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawSilhouetteSides(mesh, light);
}

void DrawShadowVolumeBack(const PartMesh& mesh, const Vec3& light) {
    if (mesh.shadowFaces == nullptr) return;
    glFrontFace(GL_CW);  // the other side of the same quads
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    DrawSilhouetteSides(mesh, light);
}

void EndShadowVolumes() {
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(0, 0, 0, kShadowAlpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_TEXTURE_2D);  // the bound texture must not tint the shade
    DrawShadowCover(0.35f);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
}
