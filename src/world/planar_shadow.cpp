// MEDIUM shadows: the fighters flattened onto the ground along a light at
// infinity, counted once per pixel in the stencil buffer when there is one.
#include <GL/gl.h>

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
    glPushMatrix();
    glShadeModel(GL_FLAT);
    if (stencil) glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    if (stencil) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        glColor4f(0, 0, 0, kShadowAlpha);  // blending stays off: solid black
    }
    // The flattened fighters lie in the ground's own plane: pulled a little
    // towards the eye they win the depth test instead of flickering with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    MultiplyGroundShadow();
}

void EndPlanarShadow(bool stencil) {
    shadowPassActive = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (stencil) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glColor4f(0, 0, 0, kShadowAlpha);
        DrawShadowCover(0.5f);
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
