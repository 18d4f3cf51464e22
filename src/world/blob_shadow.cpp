// LOW shadows: a soft dark blob on the ground spanning a fighter's joints,
// so a fighter lying down casts a long one.
#include <GL/gl.h>

#include "assets/texture.h"
#include "world/shadows.h"

void DrawBlobShadow(const Vec3* joints, int jointCount) {
    float minX = 9999, maxX = -9999, minZ = 9999, maxZ = -9999;
    for (int i = 0; i + 1 < jointCount; ++i) {  // the last joint is the weapon tip
        const Vec3& p = joints[i];
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.z < minZ) minZ = p.z;
        if (p.z > maxZ) maxZ = p.z;
    }
    if (minX > maxX || minZ > maxZ) return;  // no joints
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glNormal3f(0, 1, 0);
    glColor4f(0, 0, 0, 0.5f);
    glBindTexture(GL_TEXTURE_2D, TextureTable[SlotShadowBlob]);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(1, 1);
    glVertex3f(maxX, 0, maxZ);
    glTexCoord2f(1, 0);
    glVertex3f(maxX, 0, minZ);
    glTexCoord2f(0, 1);
    glVertex3f(minX, 0, maxZ);
    glTexCoord2f(0, 0);
    glVertex3f(minX, 0, minZ);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}
