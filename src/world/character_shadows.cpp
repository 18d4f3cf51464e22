// Shadows of whole characters: each part mesh is placed the way the
// character drawing places it (the body at the character's place, the
// weapon in the frame of the right grip), and the light is taken into that
// mesh's own space for its volume.
#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

#include "characters/character.h"
#include "characters/character_draw.h"
#include "characters/part_mesh.h"
#include "characters/pose.h"
#include "characters/shadow_faces.h"
#include "world/character_shadows.h"
#include "world/screen_box.h"
#include "world/shadows.h"
#include "world/world.h"

namespace {

constexpr int kMostJoints = 128;
constexpr float kShadowMargin = 1.5f;  // world units around the flattened joints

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

// The flattened characters land within their joints' box pressed onto the
// ground along the light; the shade need cover no more of the window.
void AddFlattenedJoints(ScreenBox& box, const Vec3* joints, int n, const Vec3& light) {
    if (joints == nullptr || n == 0 || light.y <= 0) {
        box.whole = true;
        return;
    }
    Vec3 lo(1e30f, 0, 1e30f), hi(-1e30f, 0, -1e30f);
    for (int j = 0; j < n; ++j) {
        const Vec3& p = joints[j];
        const Vec3 ground = p - light * (p.y / light.y);
        lo = Vec3(std::fmin(lo.x, ground.x), 0, std::fmin(lo.z, ground.z));
        hi = Vec3(std::fmax(hi.x, ground.x), 0, std::fmax(hi.z, ground.z));
    }
    const Vec3 margin(kShadowMargin, kShadowMargin, kShadowMargin);  // limbs and blades reach past joints
    AddToScreenBox(box, lo - margin, hi + margin);
}

namespace {

void AddFlattenedBox(ScreenBox& box, const CharacterModel& model, const Vec3& light) {
    Vec3 joints[kMostJoints];
    const int n = CharacterJointPositions(model, joints, kMostJoints);
    AddFlattenedJoints(box, joints, n, light);
}

}  // namespace

void DrawCharacterPlanarShadows(const CharacterModel* const* models, int count, bool stencil) {
    ScreenBox box;
    for (int i = 0; i < count; ++i) AddFlattenedBox(box, *models[i], lightPosition);
    BeginPlanarShadow(stencil);
    for (int i = 0; i < count; ++i) DrawCharacter(*models[i]);
    BeginScreenBoxScissor(box);
    EndPlanarShadow(stencil);
    EndScreenBoxScissor();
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
