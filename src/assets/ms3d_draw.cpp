// Drawing an Ms3dModel's groups in GL immediate mode. Textures, materials
// and state belong to the callers; this only sends the triangles.
#include <GL/gl.h>

#include "assets/ms3d_model.h"

void Ms3dModel::DrawGroup(int index) const {
    if (index < 0 || index >= groupCount) return;
    const Ms3dGroup& group = groups[index];
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < group.triangleCount; ++i) {
        const Ms3dTriangle& triangle = triangles[group.triangleIndices[i]];
        for (int c = 0; c < 3; ++c) {
            glNormal3fv(triangle.normals[c]);
            // Texture rows run the other way in the file.
            glTexCoord2f(triangle.s[c], -triangle.t[c]);
            glVertex3fv(vertices[triangle.vertexIndices[c]].position);
        }
    }
    glEnd();
}

void Ms3dModel::DrawAll() const {
    for (int g = 0; g < groupCount; ++g) DrawGroup(g);
}
