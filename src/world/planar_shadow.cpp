// MEDIUM shadows: the fighters flattened onto the ground along a light at
// infinity, each pixel shaded once through the stencil buffer when there is
// one.
#include <GL/gl.h>

#include "characters/character_draw.h"
#include "world/shadows.h"
#include "world/world.h"

bool shadowPassActive = false;

void DrawShadowCover(float half) {
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(-half, half, -0.6f);
    glVertex3f(-half, -half, -0.6f);
    glVertex3f(half, half, -0.6f);
    glVertex3f(half, -half, -0.6f);
    glEnd();
    glPopMatrix();
}

namespace {

void MultiplyGroundShadow() {
    const float ground[4] = {0, 1, 0, 0};
    const float light[4] = {lightPosition.x, lightPosition.y, lightPosition.z, 0};
    const Matrix4 m = PlanarShadowMatrix(ground, light);
    glMultMatrixd(m.m);
}

}  // namespace

Matrix4 PlanarShadowMatrix(const float p[4], const float l[4]) {
    const double dot = double(p[0]) * l[0] + double(p[1]) * l[1] + double(p[2]) * l[2] + double(p[3]) * l[3];
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[4 * i + j] = (i == j ? dot : 0.0) - double(p[i]) * l[j];
    return m;
}

void BeginPlanarShadow(bool stencil) {
    shadowPassActive = true;
    drawShapesOnly = true;  // flat black: the shape is all that shows
    glPushMatrix();
    glShadeModel(GL_FLAT);
    if (stencil) glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, 0, kShadowAlpha);
    if (stencil) {
        // The flattened fighters shade the ground themselves, each pixel
        // once: the first fragment to land marks it and later ones pass it
        // by. The picture is that of marking every pixel and then shading
        // the marked ones with a quad over the view, without the quad's fill.
        glEnable(GL_BLEND);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    }  // without a stencil buffer blending stays off: solid black
    // The flattened fighters lie in the ground's own plane: pulled a little
    // towards the eye they win the depth test instead of flickering with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    MultiplyGroundShadow();
}

void EndPlanarShadow(bool stencil) {
    shadowPassActive = false;
    drawShapesOnly = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (stencil) {
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glPopMatrix();
}
