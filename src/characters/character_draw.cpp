// Drawing part meshes and characters. After the pose update the meshes hold
// model-space vertices and normals, so drawing is a walk over the groups.
#include "characters/character_draw.h"

#include <GL/gl.h>

#include "characters/character.h"
#include "characters/part_mesh.h"
#include "characters/pose.h"

// Sends part meshes to GL in immediate mode, each level calling the one below: character, mesh,
// group, triangle corners. DrawCharacter sets the model matrix, and the groups read vertices
// already posed on the CPU, so a pose update has to come first. The global shape switch is read
// anew for each group and picks the bare or the textured path.
bool drawShapesOnly = false;

namespace {

void DrawGroupShape(const PartMesh& mesh, const Ms3dGroup& group) {
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < group.triangleCount; ++i)
        for (uint16_t v : mesh.triangles[group.triangleIndices[i]].vertexIndices)
            glVertex3fv(mesh.vertices[v].position);
    glEnd();
}

}  // namespace

void DrawPartGroup(const PartMesh& mesh, int groupIndex) {
    if (groupIndex < 0 || groupIndex >= mesh.groupCount) return;
    const Ms3dGroup& group = mesh.groups[groupIndex];
    if (drawShapesOnly) {
        DrawGroupShape(mesh, group);
        return;
    }
    // A group whose material index is out of range, such as -1, still draws, with whatever texture
    // was bound before.
    const int m = group.materialIndex;
    bool sphereMapped = false;
    if (mesh.materials && m >= 0 && m < mesh.materialCount) {
        const MeshMaterial& material = mesh.materials[m];
        if (material.mode & kMaterialShiny) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
            sphereMapped = true;
        }
        glBindTexture(GL_TEXTURE_2D, material.texture);
    }
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < group.triangleCount; ++i) {
        const Ms3dTriangle& triangle = mesh.triangles[group.triangleIndices[i]];
        for (int c = 0; c < 3; ++c) {
            glNormal3fv(triangle.normals[c]);
            // For shiny materials GL generates s and t itself and ignores these coordinates.
            glTexCoord2f(triangle.s[c], -triangle.t[c]);
            glVertex3fv(mesh.vertices[triangle.vertexIndices[c]].position);
        }
    }
    glEnd();
    if (sphereMapped) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

void DrawPartMesh(const PartMesh& mesh) {
    // With five groups this draws 0 to 3; a mesh with one group or none draws nothing.
    for (int g = 0; g + 1 < mesh.groupCount; ++g) DrawPartGroup(mesh, g);
}

void DrawCharacter(const CharacterModel& model) {
    glPushMatrix();
    glTranslatef(model.position.x, model.position.y, model.position.z);
    glMultMatrixd(model.orientation.m);
    if (model.bottom) DrawPartMesh(*model.bottom);
    if (model.top) DrawPartMesh(*model.top);
    if (model.head) DrawPartMesh(*model.head);
    // The weapon comes last because the grip matrix is multiplied onto the character's own and
    // stays until the pop.
    if (model.poses && model.weapon) {
        glMultMatrixd(model.poses[JointGripRight].absolute.m);
        DrawPartMesh(*model.weapon);
    }
    glPopMatrix();
}
