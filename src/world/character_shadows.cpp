// Shadows of whole characters: each part mesh is placed the way the
// character drawing places it (the body at the character's place, the
// weapon in the frame of the right grip), and the light is taken into that
// mesh's own space for its volume.
#include <GL/gl.h>

#include <initializer_list>

#include "characters/character.h"
#include "characters/character_draw.h"
#include "characters/part_mesh.h"
#include "characters/pose.h"
#include "characters/shadow_faces.h"
#include "world/character_shadows.h"
#include "world/shadows.h"
#include "world/world.h"

namespace {

constexpr int kMostJoints = 128;

// The world-to-mesh step for a body mesh: undo the place and orientation.
Vec3 IntoCharacter(const CharacterModel& model, const Vec3& world) {
    return InverseRotateVector(model.orientation, world - model.position);
}

void PlaceCharacter(const CharacterModel& model) {
    glTranslatef(model.position.x, model.position.y, model.position.z);
    glMultMatrixd(model.orientation.m);
}

// Calls `pass` for every part mesh of the character with the modelview
// placing it and the light in its space.
template <typename Pass>
void ForEachMesh(const CharacterModel& model, const Vec3& worldLight, Pass pass) {
    const Vec3 light = IntoCharacter(model, worldLight);
    glPushMatrix();
    PlaceCharacter(model);
    for (PartMesh* mesh : {model.bottom, model.top, model.head})
        if (mesh != nullptr) pass(*mesh, light);
    if (model.weapon != nullptr && model.poses != nullptr) {
        const Matrix4& grip = model.poses[JointGripRight].absolute;
        glMultMatrixd(grip.m);
        pass(*model.weapon, InverseRotateVector(grip, SubtractTranslation(grip, light)));
    }
    glPopMatrix();
}

}  // namespace

int CharacterJointPositions(const CharacterModel& model, Vec3* out, int capacity) {
    if (model.skeleton == nullptr || model.poses == nullptr) return 0;
    int count = model.skeleton->jointCount < capacity ? model.skeleton->jointCount : capacity;
    for (int j = 0; j < count; ++j)
        out[j] = model.position + RotateVector(model.orientation, MatrixTranslation(model.poses[j].absolute));
    return count;
}

void DrawCharacterBlobShadows(const CharacterModel* const* models, int count) {
    Vec3 joints[kMostJoints];
    for (int i = 0; i < count; ++i) {
        const int n = CharacterJointPositions(*models[i], joints, kMostJoints);
        DrawBlobShadow(joints, n);
    }
}

void DrawCharacterPlanarShadows(const CharacterModel* const* models, int count, bool stencil) {
    BeginPlanarShadow(stencil);
    for (int i = 0; i < count; ++i) DrawCharacter(*models[i]);
    EndPlanarShadow(stencil);
}

void DrawCharacterShadowVolumes(CharacterModel* const* models, int count, const Vec3& light) {
    BeginShadowVolumes();
    for (int i = 0; i < count; ++i)
        ForEachMesh(*models[i], light, [](PartMesh& mesh, const Vec3& l) {
            UpdateShadowPlanes(mesh);
            DrawShadowVolumeFront(mesh, l);
        });
    for (int i = 0; i < count; ++i)
        ForEachMesh(*models[i], light, [](PartMesh& mesh, const Vec3& l) { DrawShadowVolumeBack(mesh, l); });
    EndShadowVolumes();
}
